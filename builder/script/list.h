#pragma once

#include <os2/types.h>

#include <algorithm>
#include <list>
#include <tuple>
#include <vector>

/// The results of removing an element by its address.
constexpr ULONG SCRemoved = 0;
constexpr ULONG SCNoElement = 1;
constexpr ULONG SCNotInList = 2;

/// Elements in the order of their addition, with distinct ids from 1. An element keeps its address while it is listed.
template <class Element>
class SCList {
public:
    /// With `renumber`, a removal leaves no gap in the ids.
    explicit SCList(bool renumber) : m_renumber(renumber) {}
    SCList(const SCList&) = default;

    /// Whether this list renumbers stays as it is.
    SCList& operator=(const SCList& other)
    {
        m_elements = other.copyExcept(0).m_elements;
        return *this;
    }

    void setRenumber(bool renumber) { m_renumber = renumber; }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }
    USHORT count() const { return m_elements.size(); }
    void clear() { m_elements.clear(); }

    /// A copy without the element that has this id.
    SCList copyExcept(USHORT id) const
    {
        SCList copy(m_renumber);
        for (const auto& element : m_elements)
            if (element.getId() != id)
                copy.m_elements.push_back(element);
        return copy;
    }

    /// Numbers the elements from 1 in the order of their ids.
    void renumber()
    {
        const auto ids = sortedIds();
        for (auto& element : m_elements)
            element.setId(std::ranges::upper_bound(ids, element.getId()) - ids.begin());
    }

    /// 0 when every id is taken.
    USHORT lowestFreeId() const
    {
        USHORT free = 1;
        for (const USHORT id : sortedIds())
            free += id == free;
        return free;
    }

    /// Appends a copy under the lowest free id; null when there is none.
    Element* add(const Element& element)
    {
        const USHORT id = lowestFreeId();
        if (id == 0)
            return nullptr;
        m_elements.push_back(element);
        m_elements.back().setId(id);
        return &m_elements.back();
    }

    Element* add() { return add(Element()); }

    const Element* get(USHORT id) const
    {
        const auto found = std::ranges::find(m_elements, id, &Element::getId);
        return found == end() ? nullptr : &*found;
    }

    Element* get(USHORT id) { return const_cast<Element*>(static_cast<const SCList&>(*this).get(id)); }

    ULONG removeById(USHORT id)
    {
        if (m_elements.remove_if([id](const Element& element) { return element.getId() == id; }) && m_renumber)
            renumber();
        return SCRemoved;
    }

    ULONG remove(const Element* element)
    {
        if (!element)
            return SCNoElement;
        return get(element->getId()) == element ? removeById(element->getId()) : SCNotInList;
    }

private:
    std::vector<USHORT> sortedIds() const
    {
        std::vector<USHORT> ids;
        for (const auto& element : m_elements)
            ids.push_back(element.getId());
        std::ranges::sort(ids);
        return ids;
    }

    std::list<Element> m_elements;
    bool m_renumber;
};

/// The base of a tag that holds one list for each of these classes.
template <class... Elements>
class SCListOwner {
public:
    explicit SCListOwner(bool renumber) : m_lists(SCList<Elements>(renumber)...) {}

    template <class Element>
    SCList<Element>& list()
    {
        return std::get<SCList<Element>>(m_lists);
    }

    template <class Element>
    const SCList<Element>& list() const
    {
        return std::get<SCList<Element>>(m_lists);
    }

    /// Visits the elements of all lists, in the order of the template's arguments.
    void forEachElement(auto visit) const { (std::ranges::for_each(list<Elements>(), visit), ...); }

private:
    std::tuple<SCList<Elements>...> m_lists;
};

/// Gives an SCListOwner the operations of one of its lists under that list's names: getPage, countPages and so on.
// clang-format off
#define SC_LIST_OPERATIONS(Element, addName, Stem, Plural)                                        \
    Element* addName() { return list<Element>().add(); }                                          \
    Element* get##Stem(USHORT id) { return list<Element>().get(id); }                             \
    const Element* get##Stem(USHORT id) const { return list<Element>().get(id); }                 \
    ULONG remove##Stem##ById(USHORT id) { return list<Element>().removeById(id); }                \
    ULONG remove##Stem(const Element* element) { return list<Element>().remove(element); }        \
    USHORT lowestFree##Stem##Id() const { return list<Element>().lowestFreeId(); }                \
    SCList<Element> copy##Plural##Except(USHORT id) const { return list<Element>().copyExcept(id); } \
    void renumber##Plural() { list<Element>().renumber(); }                                       \
    USHORT count##Plural() const { return list<Element>().count(); }
// clang-format on
