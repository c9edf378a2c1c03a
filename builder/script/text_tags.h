#pragma once
/// The tags that enclose a text.

#include "builder/script/object.h"

class SCTitleTag : public SCObject {
public:
    static constexpr PCSZ Name = "TITLE";
    using SCObject::SCObject;

    const std::string& getText() const { return *m_text; }
    void setText(std::string_view text) { m_text = text; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    SCField<limit::Title> m_text;
};

// The tags below write nothing while their text is empty.

class SCMsgTag : public SCObject {
public:
    static constexpr PCSZ Name = "MSG";
    using SCObject::SCObject;

    const std::string& getText() const { return *m_text; }
    void setText(std::string_view text) { m_text = text; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    SCField<limit::Text> m_text;
};

class SCTextTag : public SCObject {
public:
    static constexpr PCSZ Name = "TEXT";
    using SCObject::SCObject;

    const std::string& getText() const { return m_text; }
    void setText(std::string_view text) { m_text = text; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    std::string m_text;
};

class SCNextButtonTag : public SCObject {
public:
    static constexpr PCSZ Name = "NEXTBUTTON";
    using SCObject::SCObject;

    const std::string& getText() const { return *m_text; }
    void setText(std::string_view text) { m_text = text; }
    /// The index of the page that the button leads to.
    USHORT getTarget() const { return m_target; }
    void setTarget(USHORT target) { m_target = target; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    USHORT m_target = 0;
    SCField<limit::Text> m_text;
};

enum class SCFormat : USHORT { None, Plain, Flow, Html };

class SCReadmeTag : public SCObject {
public:
    static constexpr PCSZ Name = "README";
    using SCObject::SCObject;

    const std::string& getText() const { return m_text; }
    void setText(std::string_view text) { m_text = text; }
    SCFormat getFormat() const { return m_format; }
    void setFormat(SCFormat format) { m_format = format; }

    std::string write(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    std::string m_text;
    SCFormat m_format = SCFormat::None;
};
