#pragma once
/// The pages that the installer shows.

#include "builder/script/list.h"
#include "builder/script/text_tags.h"

enum class SCPageType : USHORT { Text, Readme, Container, Configure };

/// The word that stands for the type in a script; empty for a number that is no type.
PCSZ pageTypeWord(SCPageType type);

/// A page writes all of its three parts, whatever its type.
class SCPageTag : public SCObject {
public:
    static constexpr PCSZ Name = "PAGE";
    using SCObject::SCObject;

    /// The page's number in the installer, which has nothing to do with its id.
    USHORT getIndex() const { return m_index; }
    /// Ignores 0.
    void setIndex(USHORT index);
    SCPageType getType() const { return m_type; }
    void setType(SCPageType type) { m_type = type; }
    const std::string& getText() const { return m_text.getText(); }
    void setText(std::string_view text) { m_text.setText(text); }
    const std::string& getReadmeText() const { return m_readme.getText(); }
    void setReadmeText(std::string_view text) { m_readme.setText(text); }

    SCNextButtonTag& getNextButton() { return m_nextButton; }
    const SCNextButtonTag& getNextButton() const { return m_nextButton; }
    SCReadmeTag& getReadme() { return m_readme; }
    const SCReadmeTag& getReadme() const { return m_readme; }

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    USHORT m_index = 1;
    SCPageType m_type = SCPageType::Text;
    SCNextButtonTag m_nextButton;
    SCReadmeTag m_readme;
    SCTextTag m_text;
};

class SCBodyTag : public SCObject, public SCListOwner<SCPageTag> {
public:
    static constexpr PCSZ Name = "BODY";

    explicit SCBodyTag(USHORT id = 0, bool renumber = true) : SCObject(id), SCListOwner(renumber) {}
    SCBodyTag(const SCBodyTag&) = default;
    /// Also turns renumbering on.
    SCBodyTag& operator=(const SCBodyTag& other);

    SC_LIST_OPERATIONS(SCPageTag, addPage, Page, Pages)
    void clearPages() { list<SCPageTag>().clear(); }
    /// Goes through the ids from 1 and gives up at the first that is missing.
    SCPageTag* findPageByIndex(USHORT index);

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    /// Adds the pages that it reads. Returns `text` itself when there is no body.
    PCSZ parse(PCSZ text);
};
