#pragma once

#include "builder/script/elements.h"
#include "builder/script/list.h"

/// A PCK tag. Its lists are written in the order given here. Assignment copies all but the renumber flag.
class SCPckTag
    : public SCObject,
      public SCListOwner<SCRequiresAttr, SCConfigSysAttr, SCRegisterClassAttr, SCReplaceClassAttr, SCCreateObjectAttr,
                         SCExecuteAttr, SCClearProfileAttr, SCWriteProfileAttr, SCKillProcessAttr> {
public:
    static constexpr PCSZ Name = "PCK";

    explicit SCPckTag(USHORT id = 0, bool renumber = true) : SCObject(id), SCListOwner(renumber) {}

    /// The package's number in the archive.
    USHORT getIndex() const { return m_index.getIndex(); }
    void setIndex(USHORT index) { m_index.setIndex(index); }
    const std::string& getDescription() const { return m_description; }
    void setDescription(std::string_view description) { m_description = description; }
    const std::string& getTitle() const { return m_title.getText(); }
    void setTitle(std::string_view title) { m_title.setText(title); }
    const std::string& getTarget() const { return m_target.getPath(); }
    void setTarget(std::string_view path) { m_target.setPath(path); }
    SCKeywords& setKeywords(ULONG mask);

    SCIndexAttr& getIndexAttr() { return m_index; }
    SCPackageIdAttr& getPackageIdAttr() { return m_packageId; }
    const SCPackageIdAttr& getPackageIdAttr() const { return m_packageId; }
    SCTitleAttr& getTitleAttr() { return m_title; }
    const SCTitleAttr& getTitleAttr() const { return m_title; }
    SCTargetAttr& getTargetAttr() { return m_target; }
    const SCTargetAttr& getTargetAttr() const { return m_target; }
    SCKeywords& getKeywordsAttr() { return m_keywords; }
    const SCKeywords& getKeywordsAttr() const { return m_keywords; }

    SC_LIST_OPERATIONS(SCRequiresAttr, addRequires, Requires, Requires)
    SC_LIST_OPERATIONS(SCConfigSysAttr, addConfigSys, ConfigSys, ConfigSys)
    SC_LIST_OPERATIONS(SCRegisterClassAttr, addRegisterClass, RegisterClass, RegisterClass)
    SC_LIST_OPERATIONS(SCReplaceClassAttr, addReplaceClass, ReplaceClass, ReplaceClass)
    SC_LIST_OPERATIONS(SCCreateObjectAttr, addCreateObject, CreateObject, CreateObject)
    SC_LIST_OPERATIONS(SCExecuteAttr, addExecute, Execute, Execute)
    SC_LIST_OPERATIONS(SCClearProfileAttr, addClearProfile, ClearProfile, ClearProfile)
    SC_LIST_OPERATIONS(SCWriteProfileAttr, addWriteProfile, WriteProfile, WriteProfile)
    SC_LIST_OPERATIONS(SCKillProcessAttr, addKillProcess, KillProcess, KillProcess)

    auto* addRequiresCopy(const SCRequiresValues& values) { return fill(addRequires(), values); }
    auto* addConfigSysCopy(const SCConfigSysValues& values) { return fill(addConfigSys(), values); }
    auto* addRegisterClassCopy(const SCRegisterClassValues& values) { return fill(addRegisterClass(), values); }
    auto* addReplaceClassCopy(const SCReplaceClassValues& values) { return fill(addReplaceClass(), values); }
    auto* addCreateObjectCopy(const SCCreateObjectValues& values) { return fill(addCreateObject(), values); }
    auto* addClearProfileCopy(const SCProfileValues& values) { return fill(addClearProfile(), values); }
    auto* addWriteProfileCopy(const SCProfileValues& values) { return fill(addWriteProfile(), values); }
    SCExecuteAttr* addExecuteProgram(std::string_view program);
    SCKillProcessAttr* addKillProcessName(std::string_view name);

    std::string write(bool withName) const { return layout(withName).text(); }
    syntax::Layout layout(bool withName) const;
    /// Reads the first PCK block and adds its elements to the lists. Each list ends with its "missing" error.
    PCSZ parse(PCSZ text, SCParseErrors* errors = nullptr, ULONG callerNumber = 0);

private:
    template <class Element, class Values>
    static Element* fill(Element* element, const Values& values)
    {
        if (element)
            element->setValues(values);
        return element;
    }

    SCIndexAttr m_index;
    std::string m_description;
    SCPackageIdAttr m_packageId;
    SCTitleAttr m_title;
    SCTargetAttr m_target;
    SCKeywords m_keywords;
};
