// Cloud services: sign-in, model lists, HTTP operations.
