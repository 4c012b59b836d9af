// Shared widgets of the product family (progress bars, mini toolbars, spin boxes).
