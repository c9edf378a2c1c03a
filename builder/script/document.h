#pragma once
/// The installation script that DVCPM edits. This header brings in the whole model.

#include "builder/script/body.h"
#include "builder/script/group.h"

class SCHeadTag : public SCObject {
public:
    static constexpr PCSZ Name = "HEAD";
    using SCObject::SCObject;

    const std::string& getTitle() const { return m_title.getText(); }
    void setTitle(std::string_view title) { m_title.setText(title); }
    const std::string& getMsg() const { return m_msg.getText(); }
    void setMsg(std::string_view message) { m_msg.setText(message); }
    SCGroupTag& getRootGroup() { return m_rootGroup; }
    const SCGroupTag& getRootGroup() const { return m_rootGroup; }

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    SCMsgTag m_msg;
    SCTitleTag m_title;
    SCGroupTag m_rootGroup{1, true};
};

class SCDorvakTag : public SCObject {
public:
    static constexpr PCSZ Name = "DORVAK";

    explicit SCDorvakTag(USHORT id = 1) : SCObject(id) {}

    SCOs getOs() const { return m_os.getOs(); }
    void setOs(SCOs os) { m_os.setOs(os); }
    /// The result has the major number in its high half and the minor in its low one.
    ULONG getVersion(USHORT* major = nullptr, USHORT* minor = nullptr) const;
    void setVersion(USHORT major, USHORT minor);
    USHORT getCodepage() const { return m_codepage.getCodepage(); }
    void setCodepage(USHORT codepage) { m_codepage.setCodepage(codepage); }

    SCHeadTag& getHead() { return m_head; }
    const SCHeadTag& getHead() const { return m_head; }
    SCBodyTag& getBody() { return m_body; }
    const SCBodyTag& getBody() const { return m_body; }

    /// With the name, the whole script. See unwritable.h for what it cannot carry.
    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    PCSZ parse(PCSZ text);

private:
    SCOsAttr m_os;
    SCVersionAttr m_version;
    SCCodepageAttr m_codepage;
    SCHeadTag m_head;
    SCBodyTag m_body;
};
