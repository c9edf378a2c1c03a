#pragma once

#include "builder/script/package.h"

/// The results of copying or moving a package.
constexpr ULONG SCTransferred = 0;
constexpr ULONG SCNotTransferred = 1;

/// A GROUP tag with its packages and sub-groups. A root group writes and reads only what it contains.
class SCGroupTag : public SCObject, public SCListOwner<SCPckTag, SCGroupTag> {
public:
    static constexpr PCSZ Name = "GROUP";
    /// Groups that are nested more deeply are not read.
    static constexpr ULONG MaxDepth = 64;

    explicit SCGroupTag(USHORT id = 0, bool root = false, bool renumber = true);
    SCGroupTag(const SCGroupTag&) = default;
    /// Copies all but the renumber flag.
    SCGroupTag& operator=(const SCGroupTag& other);

    const std::string& getTitle() const { return m_title.getText(); }
    void setTitle(std::string_view title) { m_title.setText(title); }
    const SCTitleAttr& getTitleAttr() const { return m_title; }
    bool getExpanded() const { return m_expanded.getExpanded(); }
    void setExpanded(bool expanded) { m_expanded.setExpanded(expanded); }
    bool getRoot() const { return m_root; }
    void setRoot(bool root) { m_root = root; }

    SC_LIST_OPERATIONS(SCGroupTag, addGroup, Group, Groups)
    /// Does nothing when `other` is this group or lies within it.
    void moveGroupsTo(SCGroupTag& other);

    SC_LIST_OPERATIONS(SCPckTag, addEmptyPck, Pck, Pcks)
    /// Appends a copy under the lowest free id.
    SCPckTag* addPck(const SCPckTag& package);
    void clearPcks() { list<SCPckTag>().clear(); }
    ULONG copyPckToGroup(const SCPckTag* package, USHORT groupId);
    ULONG movePckToGroup(USHORT pckId, USHORT groupId) { return movePckTo(pckId, getGroup(groupId)); }
    ULONG movePckTo(USHORT pckId, SCGroupTag* other);

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    /// Adds what it reads to the lists. Reading ends with the last package.
    PCSZ parse(PCSZ text) { return parse(text, 0); }

private:
    bool contains(const SCGroupTag& other) const;
    PCSZ parse(PCSZ text, ULONG depth);
    void readMembers(PCSZ text, ULONG depth);

    SCTitleAttr m_title;
    SCExpandedAttr m_expanded;
    bool m_root;
};
