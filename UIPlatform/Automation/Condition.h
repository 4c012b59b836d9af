/*
 * Defines the condition classes as trees: combinators own their children through unique_ptr, and
 * leaves hold a name, a value or a callable. A caller builds the tree, then calls search() on the
 * top condition, which hands the root or parts of its subtree down to the children. Searching is
 * const and stores no results in the conditions. Classes that hold conditions write their own copy
 * operations, since a unique_ptr cannot be copied; these make deep copies through clone(), so two
 * trees never share a condition.
 */
#pragma once

// Selector conditions: each answers which elements of a subtree satisfy it,
// in document order. Leaves test one element; combinators join conditions.
// Kept together in one header: the family is small and always used together.

#include <UIPlatform/Automation/UIElement.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvon::ui::selector {

using ElementList = std::vector<std::shared_ptr<const UIElement>>;

// Interface through which combinators use their children without knowing the concrete type. It has
// no data, so derived assignment operators lose nothing by not calling the base one.
class Condition {
public:
    Condition() = default;
    Condition(const Condition&) = default;
    Condition& operator=(const Condition&) = default;

    // The elements of the subtree at `root` (pre-order) whose match differs
    // from `negate`; with `outermostOnly` nothing below a listed element.
    virtual ElementList search(const UIElement& root, bool negate, bool outermostOnly) const = 0;
    // Returns an independent copy of the same dynamic type. Every concrete class needs its own
    // override: one inherited from a concrete base would copy only the base part.
    virtual std::unique_ptr<Condition> clone() const = 0;
    virtual ~Condition() = default;
};

// Matches every element; negated, it matches none.
class AnyCondition : public Condition {
public:
    AnyCondition() = default;
    AnyCondition(const AnyCondition&) = default;
    AnyCondition(AnyCondition&&) = default;
    AnyCondition& operator=(const AnyCondition&) = default;
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;
};

// Matches no element; negated, it matches all of them.
class NoneCondition : public Condition {
public:
    NoneCondition() = default;
    NoneCondition(const NoneCondition&) = default;
    NoneCondition(NoneCondition&&) = default;
    NoneCondition& operator=(const NoneCondition&) = default;
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;
};

// Matches elements that satisfy all children, except that an And without children matches nothing.
// Declaring the copy operations suppresses the implicit moves, so even std::move on an And copies
// its children.
class AndCondition : public Condition {
public:
    AndCondition() = default;
    AndCondition(const AndCondition& other);
    AndCondition& operator=(const AndCondition& other);
    void push_back(std::unique_ptr<Condition>&& child);
    // Entries may be null, since push_back() takes whatever it is given; check before
    // dereferencing.
    const std::vector<std::unique_ptr<Condition>>& children() const { return m_children; }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    std::vector<std::unique_ptr<Condition>> m_children;
};

// Matches elements that satisfy at least one child; without children it matches nothing. As with
// AndCondition, moving one copies it.
class OrCondition : public Condition {
public:
    OrCondition() = default;
    OrCondition(const OrCondition& other);
    OrCondition& operator=(const OrCondition& other);
    void push_back(std::unique_ptr<Condition>&& child);
    const std::vector<std::unique_ptr<Condition>>& children() const { return m_children; }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    std::vector<std::unique_ptr<Condition>> m_children;
};

// Matches what the inner condition does not, by searching it with the negation flag flipped.
class NotCondition : public Condition {
public:
    explicit NotCondition(std::unique_ptr<Condition>&& condition);
    NotCondition(const NotCondition& other);
    NotCondition& operator=(const NotCondition& other);
    // Stays owned by this condition and may be null, in which case the Not matches every element.
    const Condition* condition() const { return m_condition.get(); }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    std::unique_ptr<Condition> m_condition;
};

// Elements matching the descendant condition below (not at) an element
// matching the ancestor condition, within the searched subtree.
class DescendantOfCondition : public Condition {
public:
    // Takes ownership of both parts. Either may be null, which matches nothing, so the pair then
    // matches nothing as well.
    DescendantOfCondition(std::unique_ptr<Condition>&& ancestor, std::unique_ptr<Condition>&& descendant);
    DescendantOfCondition(const DescendantOfCondition& other);
    DescendantOfCondition& operator=(const DescendantOfCondition& other);
    // Frees the ancestor chain in a loop; the default destructor would recurse once per step.
    ~DescendantOfCondition() override;
    const Condition* ancestorCondition() const { return m_ancestor.get(); }
    const Condition* descendantCondition() const { return m_descendant.get(); }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    // "a > b > c" nests to the left: a chain is searched, copied and freed in
    // loops, so its length never reaches the stack's.
    ElementList chainSearch(const UIElement& root, bool outermostOnly) const;
    // Replaces both parts with copies from `other`. Used by the copy constructor and by
    // assignment, which skips it for self-assignment.
    void copyChain(const DescendantOfCondition& other);
    // Appends the chain's steps below this one, top first; returns the
    // condition the chain starts from.
    const Condition* chainBelow(std::vector<const DescendantOfCondition*>& steps) const;

    // For "a > b > c" this holds "a > b" and m_descendant holds "c". Only nesting on this side is
    // unrolled into loops; a chain placed in m_descendant is handled by ordinary recursion.
    std::unique_ptr<Condition> m_ancestor;
    std::unique_ptr<Condition> m_descendant;
};

// Elements with at least one proper descendant matching the inner condition.
class HasDescendantsCondition : public Condition {
public:
    // With a null condition no element has a matching descendant, so the search lists nothing, or
    // everything when negated.
    explicit HasDescendantsCondition(std::unique_ptr<Condition>&& condition);
    HasDescendantsCondition(const HasDescendantsCondition& other);
    HasDescendantsCondition& operator=(const HasDescendantsCondition& other);
    const Condition* condition() const { return m_condition.get(); }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    std::unique_ptr<Condition> m_condition;
};

// Tests elements with any callable that takes a const UIElement& and returns something convertible
// to bool. The callable's type is hidden behind HolderBase, so this class need not be a template.
class CallbackCondition : public Condition {
public:
    // The constraint keeps this template from accepting a CallbackCondition as the callable, so
    // copying one uses the copy constructor and does not wrap it in another holder.
    template <typename F, typename = std::enable_if_t<!std::is_same<std::decay_t<F>, CallbackCondition>::value>>
    explicit CallbackCondition(F callable) : m_holder(new Holder<F>(std::move(callable)))
    {
    }
    CallbackCondition(const CallbackCondition& other);
    CallbackCondition& operator=(const CallbackCondition& other);
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

private:
    // copy() stands in for a virtual copy constructor: the outer class copies the stored callable
    // through it without knowing F.
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual bool invoke(const UIElement& element) const = 0;
        virtual std::unique_ptr<HolderBase> copy() const = 0;
    };
    template <typename F>
    struct Holder : HolderBase {
        explicit Holder(F f) : callable(std::move(f)) {}
        // The call goes through a const member, so F needs a const call operator; a mutable lambda
        // does not compile.
        bool invoke(const UIElement& element) const override { return callable(element); }
        // Requires a copyable F even if the condition is never copied, since virtual members are
        // instantiated with the class. Anything captured by pointer or reference is shared between
        // the copies.
        std::unique_ptr<HolderBase> copy() const override { return std::make_unique<Holder>(callable); }
        F callable;
    };
    std::unique_ptr<HolderBase> m_holder;
};

// Matches elements that have the attribute, whatever its value. It is also the base of the value
// tests: they reuse search() and override matches() for the test and clone() so that a copy keeps
// its value.
class HasAttributeCondition : public Condition {
public:
    explicit HasAttributeCondition(const std::string& name) : m_name(name) {}
    HasAttributeCondition(const HasAttributeCondition&) = default;
    HasAttributeCondition(HasAttributeCondition&&) = default;
    HasAttributeCondition& operator=(const HasAttributeCondition&) = default;
    const std::string& name() const { return m_name; }
    ElementList search(const UIElement& root, bool negate, bool outermostOnly) const override;
    std::unique_ptr<Condition> clone() const override;

protected:
    // The attribute named exactly m_name, or null when absent.
    const Dom* attribute(const UIElement& element) const;
    // The test for a single element, without negation; search() applies that to the result.
    virtual bool matches(const UIElement& element) const;

    std::string m_name;
};

// Matches when the attribute exists and equals the value under the typed rules of matches(). A
// null value asks for an attribute that is present and null, not for a missing one.
class AttributeValueEqualCondition : public HasAttributeCondition {
public:
    AttributeValueEqualCondition(const std::string& name, const Dom& value)
        : HasAttributeCondition(name), m_value(value)
    {
    }
    AttributeValueEqualCondition(const AttributeValueEqualCondition&) = default;
    AttributeValueEqualCondition(AttributeValueEqualCondition&&) = default;
    AttributeValueEqualCondition& operator=(const AttributeValueEqualCondition&) = default;
    const Dom& value() const { return m_value; }
    std::unique_ptr<Condition> clone() const override;

protected:
    bool matches(const UIElement& element) const override;

private:
    Dom m_value;
};

// Compares the attribute's text with the start of m_value's counterpart through StringUtils; an
// element without the attribute does not match.
class AttributeValueStartsWithCondition : public HasAttributeCondition {
public:
    AttributeValueStartsWithCondition(const std::string& name, const std::string& value)
        : HasAttributeCondition(name), m_value(value)
    {
    }
    AttributeValueStartsWithCondition(const AttributeValueStartsWithCondition&) = default;
    AttributeValueStartsWithCondition(AttributeValueStartsWithCondition&&) = default;
    AttributeValueStartsWithCondition& operator=(const AttributeValueStartsWithCondition&) = default;
    const std::string& value() const { return m_value; }
    std::unique_ptr<Condition> clone() const override;

protected:
    bool matches(const UIElement& element) const override;

private:
    std::string m_value;
};

// Suffix counterpart of the test above, with the same rule for a missing attribute.
class AttributeValueEndsWithCondition : public HasAttributeCondition {
public:
    AttributeValueEndsWithCondition(const std::string& name, const std::string& value)
        : HasAttributeCondition(name), m_value(value)
    {
    }
    AttributeValueEndsWithCondition(const AttributeValueEndsWithCondition&) = default;
    AttributeValueEndsWithCondition(AttributeValueEndsWithCondition&&) = default;
    AttributeValueEndsWithCondition& operator=(const AttributeValueEndsWithCondition&) = default;
    const std::string& value() const { return m_value; }
    std::unique_ptr<Condition> clone() const override;

protected:
    bool matches(const UIElement& element) const override;

private:
    std::string m_value;
};

// Substring counterpart of the two tests above; negated, it also lists elements that lack the
// attribute.
class AttributeValueContainsCondition : public HasAttributeCondition {
public:
    AttributeValueContainsCondition(const std::string& name, const std::string& value)
        : HasAttributeCondition(name), m_value(value)
    {
    }
    AttributeValueContainsCondition(const AttributeValueContainsCondition&) = default;
    AttributeValueContainsCondition(AttributeValueContainsCondition&&) = default;
    AttributeValueContainsCondition& operator=(const AttributeValueContainsCondition&) = default;
    const std::string& value() const { return m_value; }
    std::unique_ptr<Condition> clone() const override;

protected:
    bool matches(const UIElement& element) const override;

private:
    std::string m_value;
};

} // namespace kvon::ui::selector
