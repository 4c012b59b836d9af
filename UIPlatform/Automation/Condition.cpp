/*
 * Evaluates selector conditions against a UIElement tree and returns the matches as shared
 * pointers in pre-order. Combinators hold their child conditions through unique_ptr and push
 * negation and the outermost-only limit down into the children's own search() where that is
 * correct, instead of complementing a finished list. Leaves reduce to conditionWalk with a test
 * for one element. Lookup sets built along the way hold raw element pointers, so the tree must not
 * change while a search runs. Copies are deep and go through clone(), because a holder knows its
 * children only as Condition.
 */
#include <UIPlatform/Automation/Condition.h>

#include <Oriv_Platform/Files/StringUtils.h>

#include <cmath>
#include <functional>
#include <unordered_set>

namespace kvon::ui::selector {

namespace {

using ConditionElementSet = std::unordered_set<const UIElement*>;

// Pre-order walk with an explicit stack (trees can be deep). `visit` answers
// whether the element is listed; with `outermostOnly` nothing below a listed
// element is visited.
template <typename Visit>
ElementList conditionWalk(const UIElement& root, bool outermostOnly, Visit visit)
{
    // The root arrives as a plain reference, yet it is listed through shared_from_this() like the
    // rest, so it must already be owned by a shared_ptr.
    ElementList result;
    std::vector<const UIElement*> stack{&root};
    while (!stack.empty()) {
        const UIElement* element = stack.back();
        stack.pop_back();
        const bool listed = visit(*element);
        if (listed)
            result.push_back(element->shared_from_this());
        if (listed && outermostOnly)
            continue;
        const auto& children = element->getChildren();
        // Children are pushed last to first so that the first one is popped next. With children A
        // and B, the stack ends in B, A, and A's whole subtree comes out before B. Nulls are
        // dropped here, so entries can be dereferenced without a check when popped.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it)
                stack.push_back(it->get());
    }
    return result;
}

// The addresses serve only as identity keys. They stay meaningful as long as the elements live,
// which the list or the tree has to ensure while the set is in use.
ConditionElementSet conditionSetOf(const ElementList& list)
{
    ConditionElementSet set;
    set.reserve(list.size());
    for (const auto& e : list)
        set.insert(e.get());
    return set;
}

// Turns an unordered set back into a list by walking the tree again. This restores document order,
// lists an element once however many children found it, and with `outermostOnly` drops members
// nested below other members.
ElementList conditionMembers(const UIElement& root, const ConditionElementSet& set, bool outermostOnly)
{
    return conditionWalk(root, outermostOnly, [&](const UIElement& e) { return set.count(&e) != 0; });
}

ElementList conditionIntersect(const ElementList& list, const ConditionElementSet& set)
{
    ElementList kept;
    for (const auto& e : list)
        if (set.count(e.get()))
            kept.push_back(e);
    return kept;
}

std::vector<std::unique_ptr<Condition>> conditionCloneAll(const std::vector<std::unique_ptr<Condition>>& children)
{
    std::vector<std::unique_ptr<Condition>> copies;
    copies.reserve(children.size());
    for (const auto& c : children)
        copies.push_back(c ? c->clone() : nullptr);
    return copies;
}

std::unique_ptr<Condition> conditionCloneOf(const std::unique_ptr<Condition>& c)
{
    return c ? c->clone() : nullptr;
}

// Combinators reach their child conditions through this function, so the rule for a null child is
// kept in one place.
ElementList conditionChildSearch(const Condition* c, const UIElement& root, bool negate, bool outermostOnly)
{
    if (c)
        return c->search(root, negate, outermostOnly);
    // A missing child behaves as a condition that matches nothing.
    return negate ? conditionWalk(root, outermostOnly, [](const UIElement&) { return true; }) : ElementList();
}

// The elements that every child (intersect) or any child (otherwise) finds,
// each child searched with `negateChildren`. And and Or are duals: a negated
// And is the union of its negated children, a negated Or their intersection.
ElementList conditionCombine(const std::vector<std::unique_ptr<Condition>>& children, const UIElement& root,
                             bool negateChildren, bool outermostOnly, bool intersect)
{
    if (intersect) {
        // The children are searched in full even when only outermost elements are wanted. Take A
        // with a child B, where the first condition matches both and the second matches only B: an
        // outermost-only search of the first would return A alone, and the intersection would lose
        // B.
        ElementList r = conditionChildSearch(children[0].get(), root, negateChildren, false);
        for (size_t i = 1; i < children.size() && !r.empty(); ++i) {
            const ConditionElementSet set = conditionSetOf(r);
            r = conditionIntersect(conditionChildSearch(children[i].get(), root, negateChildren, false), set);
        }
        // Pruning has to wait until the intersection is complete, since only then is it known
        // which elements remain above others.
        if (outermostOnly)
            return conditionMembers(root, conditionSetOf(r), true);
        return r;
    }
    ConditionElementSet set;
    // Here the limit can be passed down. An element with no match above it in the union has none
    // above it in the list of the child that found it either. Elements nested across different
    // children's lists are removed by conditionMembers.
    for (const auto& c : children)
        for (const auto& e : conditionChildSearch(c.get(), root, negateChildren, outermostOnly))
            set.insert(e.get());
    return conditionMembers(root, set, outermostOnly);
}

// And (all) or Or (any) of the children, negated or not.
ElementList conditionJunction(const std::vector<std::unique_ptr<Condition>>& children, const UIElement& root,
                              bool negate, bool outermostOnly, bool all)
{
    // With no children, And behaves like Or: it matches nothing, and its negation matches
    // everything. This also guards conditionCombine, which reads children[0] unchecked.
    const size_t n = children.size();
    if (n == 0)
        return negate ? conditionWalk(root, outermostOnly, [](const UIElement&) { return true; }) : ElementList();
    if (n == 1)
        return conditionChildSearch(children[0].get(), root, negate, outermostOnly);
    // `all != negate` selects the intersection for a plain And (true, false) and a negated Or
    // (false, true), and the union for a negated And (true, true) and a plain Or (false, false).
    return conditionCombine(children, root, negate, outermostOnly, all != negate);
}

} // namespace

// ---- Any / None

ElementList AnyCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    if (negate)
        return {};
    // The root itself matches, so nothing below it may be listed and no walk is needed.
    if (outermostOnly)
        return {root.shared_from_this()};
    return conditionWalk(root, false, [](const UIElement&) { return true; });
}

std::unique_ptr<Condition> AnyCondition::clone() const
{
    return std::make_unique<AnyCondition>(*this);
}

// Mirror image of AnyCondition: the answer is empty unless negated, and then it is every element,
// or the root alone with `outermostOnly`.
ElementList NoneCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    if (!negate)
        return {};
    if (outermostOnly)
        return {root.shared_from_this()};
    return conditionWalk(root, false, [](const UIElement&) { return true; });
}

std::unique_ptr<Condition> NoneCondition::clone() const
{
    return std::make_unique<NoneCondition>(*this);
}

// ---- And

AndCondition::AndCondition(const AndCondition& other) : Condition(other), m_children(conditionCloneAll(other.m_children)) {}

// The copies are complete before the old children are released, so `other` may itself sit
// somewhere below this condition.
AndCondition& AndCondition::operator=(const AndCondition& other)
{
    if (this != &other)
        m_children = conditionCloneAll(other.m_children);
    return *this;
}

// A null child is accepted. It matches nothing, so it makes the whole And match nothing; in an Or
// it leaves the result unchanged.
void AndCondition::push_back(std::unique_ptr<Condition>&& child)
{
    m_children.push_back(std::move(child));
}

ElementList AndCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    return conditionJunction(m_children, root, negate, outermostOnly, true);
}

std::unique_ptr<Condition> AndCondition::clone() const
{
    return std::make_unique<AndCondition>(*this);
}

// ---- Or

OrCondition::OrCondition(const OrCondition& other) : Condition(other), m_children(conditionCloneAll(other.m_children)) {}

OrCondition& OrCondition::operator=(const OrCondition& other)
{
    if (this != &other)
        m_children = conditionCloneAll(other.m_children);
    return *this;
}

void OrCondition::push_back(std::unique_ptr<Condition>&& child)
{
    m_children.push_back(std::move(child));
}

ElementList OrCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    return conditionJunction(m_children, root, negate, outermostOnly, false);
}

std::unique_ptr<Condition> OrCondition::clone() const
{
    return std::make_unique<OrCondition>(*this);
}

// ---- Not

NotCondition::NotCondition(std::unique_ptr<Condition>&& condition) : m_condition(std::move(condition)) {}

NotCondition::NotCondition(const NotCondition& other) : Condition(other), m_condition(conditionCloneOf(other.m_condition)) {}

NotCondition& NotCondition::operator=(const NotCondition& other)
{
    if (this != &other)
        m_condition = conditionCloneOf(other.m_condition);
    return *this;
}

// Flips the flag and lets the inner condition do the work, so nested Nots cancel out without
// building intermediate lists. A null inner condition matches nothing, hence its Not matches
// everything.
ElementList NotCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    return conditionChildSearch(m_condition.get(), root, !negate, outermostOnly);
}

std::unique_ptr<Condition> NotCondition::clone() const
{
    return std::make_unique<NotCondition>(*this);
}

// ---- DescendantOf

DescendantOfCondition::DescendantOfCondition(std::unique_ptr<Condition>&& ancestor,
                                             std::unique_ptr<Condition>&& descendant)
    : m_ancestor(std::move(ancestor)), m_descendant(std::move(descendant))
{
}

DescendantOfCondition::DescendantOfCondition(const DescendantOfCondition& other) : Condition(other)
{
    copyChain(other);
}

DescendantOfCondition& DescendantOfCondition::operator=(const DescendantOfCondition& other)
{
    if (this != &other)
        copyChain(other);
    return *this;
}

// Takes the chain apart one step at a time. Each step gives up its ancestor before it is freed, so
// its own destructor finds nothing to loop over and the call depth does not grow with the chain.
DescendantOfCondition::~DescendantOfCondition()
{
    std::unique_ptr<Condition> next = std::move(m_ancestor);
    while (auto* step = dynamic_cast<DescendantOfCondition*>(next.get())) {
        std::unique_ptr<Condition> below = std::move(step->m_ancestor);
        next = std::move(below); // frees the step, which holds no chain any more
    }
}

const Condition* DescendantOfCondition::chainBelow(std::vector<const DescendantOfCondition*>& steps) const
{
    // Called on the top step of "a > b > c", this appends the step "a > b" and returns "a". The
    // step it is called on is not appended. A null ancestor ends the loop and is returned as null.
    const Condition* base = m_ancestor.get();
    while (const auto* step = dynamic_cast<const DescendantOfCondition*>(base)) {
        steps.push_back(step);
        base = step->m_ancestor.get();
    }
    return base;
}

void DescendantOfCondition::copyChain(const DescendantOfCondition& other)
{
    std::vector<const DescendantOfCondition*> steps;
    const Condition* base = other.chainBelow(steps);
    std::unique_ptr<Condition> copy = base ? base->clone() : nullptr;
    // The steps are listed top first, so going backwards rebuilds from the base outwards: for "a >
    // b > c", first the copy of "a", then "a > b" around it. Using the two-argument constructor
    // instead of the step's clone() avoids copying the lower chain again for every step.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        copy = std::make_unique<DescendantOfCondition>(std::move(copy), conditionCloneOf((*it)->m_descendant));
    std::unique_ptr<Condition> descendant = conditionCloneOf(other.m_descendant);
    // Only now: `other` may be a part of the chain these replace.
    m_ancestor = std::move(copy);
    m_descendant = std::move(descendant);
}

ElementList DescendantOfCondition::chainSearch(const UIElement& root, bool outermostOnly) const
{
    // This step goes in first so that the reverse loop below handles it last, after the steps that
    // supply its ancestors.
    std::vector<const DescendantOfCondition*> steps{this};
    const Condition* base = chainBelow(steps);
    // Each step searches below the outermost elements the steps before it found.
    ElementList found = conditionChildSearch(base, root, false, true);
    // Outermost elements are enough for the intermediate steps, because whatever lies below a
    // nested match also lies below the outer one. They also have disjoint subtrees, so the results
    // need no deduplication and stay in document order. Only the last step follows the caller's
    // `outermostOnly`. Once a step finds nothing, later ones cannot either.
    for (auto it = steps.rbegin(); it != steps.rend() && !found.empty(); ++it) {
        const bool last = *it == this;
        ElementList next;
        for (const auto& a : found)
            for (const auto& c : a->getChildren()) {
                if (!c)
                    continue;
                ElementList below =
                    conditionChildSearch((*it)->m_descendant.get(), *c, false, last ? outermostOnly : true);
                next.insert(next.end(), below.begin(), below.end());
            }
        found = std::move(next);
    }
    return found;
}

ElementList DescendantOfCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    // The root has no ancestor inside the searched subtree, so it can never be a match and always
    // belongs to the negation. Being outermost, it is the whole answer.
    if (negate && outermostOnly)
        return {root.shared_from_this()};
    if (!negate)
        return chainSearch(root, outermostOnly);
    const auto* chain = dynamic_cast<const DescendantOfCondition*>(m_ancestor.get());
    const ElementList outer =
        chain ? chain->chainSearch(root, true) : conditionChildSearch(m_ancestor.get(), root, false, true);
    ElementList result;
    const ConditionElementSet set = conditionSetOf(outer);
    std::vector<const UIElement*> stack{&root};
    while (!stack.empty()) {
        const UIElement* element = stack.back();
        stack.pop_back();
        result.push_back(element->shared_from_this());
        const auto& children = element->getChildren();
        // Outside the outermost ancestors an element cannot match, so it is listed untested, and
        // so is the ancestor itself. Below an ancestor the descendant condition decides. With R >
        // A > (B, C), where A is the ancestor and only B matches the descendant condition, the
        // result is R, A, C.
        if (set.count(element)) {
            for (const auto& c : children) {
                if (!c)
                    continue;
                ElementList below = conditionChildSearch(m_descendant.get(), *c, true, false);
                result.insert(result.end(), below.begin(), below.end());
            }
            // The subtree is already dealt with; pushing its children as well would list elements
            // twice.
            continue;
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it)
                stack.push_back(it->get());
    }
    return result;
}

std::unique_ptr<Condition> DescendantOfCondition::clone() const
{
    return std::make_unique<DescendantOfCondition>(*this);
}

// ---- HasDescendants

HasDescendantsCondition::HasDescendantsCondition(std::unique_ptr<Condition>&& condition)
    : m_condition(std::move(condition))
{
}

HasDescendantsCondition::HasDescendantsCondition(const HasDescendantsCondition& other)
    : Condition(other), m_condition(conditionCloneOf(other.m_condition))
{
}

HasDescendantsCondition& HasDescendantsCondition::operator=(const HasDescendantsCondition& other)
{
    if (this != &other)
        m_condition = conditionCloneOf(other.m_condition);
    return *this;
}

ElementList HasDescendantsCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    // If any element of the subtree has a matching descendant, then the root has it too. The
    // answer is therefore the root or nothing, and the first child subtree with a match settles
    // it.
    if (!negate && outermostOnly) {
        for (const auto& c : root.getChildren())
            if (c && !conditionChildSearch(m_condition.get(), *c, false, true).empty())
                return {root.shared_from_this()};
        return {};
    }
    ConditionElementSet set;
    for (const auto& c : root.getChildren()) {
        if (!c)
            continue;
        for (const auto& m : conditionChildSearch(m_condition.get(), *c, false, false)) {
            std::shared_ptr<const UIElement> up = m->getParent();
            while (up) {
                // An ancestor already in the set was reached by an earlier climb that went on to
                // the root, so the rest of the path is recorded too. If B and C match below A, B's
                // climb adds A and the root, and C's stops at A.
                if (!set.insert(up.get()).second)
                    break;
                // The root is inserted before this test, so it can be listed itself, while
                // elements above the searched subtree stay out.
                if (up.get() == &root)
                    break;
                up = up->getParent();
            }
        }
    }
    if (set.empty())
        return negate ? conditionWalk(root, outermostOnly, [](const UIElement&) { return true; }) : ElementList();
    return conditionWalk(root, outermostOnly, [&](const UIElement& e) { return (set.count(&e) != 0) != negate; });
}

std::unique_ptr<Condition> HasDescendantsCondition::clone() const
{
    return std::make_unique<HasDescendantsCondition>(*this);
}

// ---- Callback

CallbackCondition::CallbackCondition(const CallbackCondition& other)
    : Condition(other), m_holder(other.m_holder ? other.m_holder->copy() : nullptr)
{
}

CallbackCondition& CallbackCondition::operator=(const CallbackCondition& other)
{
    if (this != &other)
        m_holder = other.m_holder ? other.m_holder->copy() : nullptr;
    return *this;
}

ElementList CallbackCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    // The callable runs once for each visited element, and not at all below a listed one when
    // `outermostOnly` is set. Without a holder nothing matches.
    return conditionWalk(root, outermostOnly, [&](const UIElement& e) {
        const bool match = m_holder && m_holder->invoke(e);
        return match != negate;
    });
}

std::unique_ptr<Condition> CallbackCondition::clone() const
{
    return std::make_unique<CallbackCondition>(*this);
}

// ---- Attribute tests

const Dom* HasAttributeCondition::attribute(const UIElement& element) const
{
    // The first member with the name is taken. One whose value is null still counts as present,
    // since the result is the address of the value.
    for (const auto& member : element.getProperties().objects())
        if (member.first == m_name)
            return &member.second;
    return nullptr;
}

bool HasAttributeCondition::matches(const UIElement& element) const
{
    return attribute(element) != nullptr;
}

ElementList HasAttributeCondition::search(const UIElement& root, bool negate, bool outermostOnly) const
{
    // matches() is virtual, so the value tests below share this search. Negated, they also list
    // elements that lack the attribute altogether.
    return conditionWalk(root, outermostOnly, [&](const UIElement& e) { return matches(e) != negate; });
}

std::unique_ptr<Condition> HasAttributeCondition::clone() const
{
    return std::make_unique<HasAttributeCondition>(*this);
}

bool AttributeValueEqualCondition::matches(const UIElement& element) const
{
    const Dom* a = attribute(element);
    if (!a)
        return false;
    // The type of the wanted value picks the comparison. Integers and doubles may equal each
    // other; otherwise the types must agree, so the string "1" does not equal the number 1.
    switch (m_value.type()) {
    case Dom::NullType:
        return a->isNull();
    case Dom::BoolType:
        return a->isBool() && a->asBool(false) == m_value.asBool(false);
    case Dom::IntType: {
        if (a->isDouble()) {
            // Only a whole double within the 64-bit range can equal an integer.
            const double d = a->asDouble(0.0);
            // Written as a negated range test so that NaN is rejected too. An attribute of 3.0
            // goes on to the integer comparison, while 3.5 stops here.
            if (!(d >= -9.2e18 && d <= 9.2e18) || std::trunc(d) != d)
                return false;
        } else if (!a->isInt()) {
            return false;
        }
        return a->asInt(0) == m_value.asInt(0);
    }
    // Exact comparison without tolerance; an integer attribute 3 equals a wanted 3.0.
    case Dom::DoubleType:
        return a->isNumber() && a->asDouble(0.0) == m_value.asDouble(0.0);
    case Dom::StringType:
        return a->isString() && a->asString(std::string()) == m_value.asString(std::string());
    // Values of other types, such as arrays and objects, equal nothing, so the negated test lists
    // every element.
    default:
        return false;
    }
}

std::unique_ptr<Condition> AttributeValueEqualCondition::clone() const
{
    return std::make_unique<AttributeValueEqualCondition>(*this);
}

// A missing attribute fails before any text is compared; the suffix and substring tests below do
// the same.
bool AttributeValueStartsWithCondition::matches(const UIElement& element) const
{
    const Dom* a = attribute(element);
    return a && StringUtils::StartsWith(a->asString(std::string()), m_value, true);
}

std::unique_ptr<Condition> AttributeValueStartsWithCondition::clone() const
{
    return std::make_unique<AttributeValueStartsWithCondition>(*this);
}

bool AttributeValueEndsWithCondition::matches(const UIElement& element) const
{
    const Dom* a = attribute(element);
    return a && StringUtils::EndsWith(a->asString(std::string()), m_value, true);
}

std::unique_ptr<Condition> AttributeValueEndsWithCondition::clone() const
{
    return std::make_unique<AttributeValueEndsWithCondition>(*this);
}

bool AttributeValueContainsCondition::matches(const UIElement& element) const
{
    const Dom* a = attribute(element);
    return a && StringUtils::Contains(a->asString(std::string()), m_value, true);
}

std::unique_ptr<Condition> AttributeValueContainsCondition::clone() const
{
    return std::make_unique<AttributeValueContainsCondition>(*this);
}

} // namespace kvon::ui::selector
