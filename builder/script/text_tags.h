#pragma once
/// The tags that enclose a text.

#include "builder/script/object.h"

template <std::size_t Limit>
class SCEnclosedText : public SCObject {
public:
    using SCObject::SCObject;

    const std::string& getText() const { return *m_text; }
    void setText(std::string_view text) { m_text = text; }

private:
    SCField<Limit> m_text;
};

class SCTitleTag : public SCEnclosedText<limit::Title> {
public:
    static constexpr PCSZ Name = "TITLE";
    using SCEnclosedText::SCEnclosedText;

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);
};

// The tags below write nothing while their text is empty.

class SCMsgTag : public SCEnclosedText<limit::Text> {
public:
    static constexpr PCSZ Name = "MSG";
    using SCEnclosedText::SCEnclosedText;

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);
};

class SCTextTag : public SCEnclosedText<limit::None> {
public:
    static constexpr PCSZ Name = "TEXT";
    using SCEnclosedText::SCEnclosedText;

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);
};

class SCNextButtonTag : public SCEnclosedText<limit::Text> {
public:
    static constexpr PCSZ Name = "NEXTBUTTON";
    using SCEnclosedText::SCEnclosedText;

    /// The index of the page that the button leads to.
    USHORT getTarget() const { return m_target; }
    void setTarget(USHORT target) { m_target = target; }

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    USHORT m_target = 0;
};

enum class SCFormat : USHORT { None, Plain, Flow, Html };

class SCReadmeTag : public SCEnclosedText<limit::None> {
public:
    static constexpr PCSZ Name = "README";
    using SCEnclosedText::SCEnclosedText;

    SCFormat getFormat() const { return m_format; }
    void setFormat(SCFormat format) { m_format = format; }

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    SCFormat m_format = SCFormat::None;
};
