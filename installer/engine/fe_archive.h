#pragma once

#include "installer/engine/fe_package_arc.h"
#include "rtl/archive/archive.h"

/// One PAGE of a script's BODY.
struct FEPageInfo {
    enum Type : ULONG { Text = 1, Readme, Container, Configure };
    enum Format : ULONG { Plain, Flow, Html };

    // Values of nextTarget that name no page; any negative one shows no Next button.
    static constexpr LONG StartInstallation = 0;
    static constexpr LONG NoNextButton = -1;

    ULONG index = 0;
    Type type = Text;
    BSString text;
    BSString readme;
    Format readmeFormat = Plain;
    LONG nextTarget = NoNextButton;
    BSString nextTitle;
};

/// Page n is element n - 1.
using FEPageList = std::vector<FEPageInfo>;

/// An open archive and what its script says.
class FEArchive {
public:
    static constexpr ULONG DefaultCodePage = 850;

    /// Opens the archive and those that it names, and parses all but BODY; G_pRexx must be set. An external archive
    /// lies relative to the main one. Throws FEFatalErrorExcpt, or BSCancelExcpt after a message box.
    explicit FEArchive(PCSZ name, const FEArchive* parent = nullptr);
    FEArchive(const FEArchive&) = delete;
    FEArchive& operator=(const FEArchive&) = delete;

    /// Reads a script that is to go into the archive `name` with these packages, as the installer reads the archive
    /// that it is started with, and throws what that reading and the installer's jobs would throw, or BSCancelExcpt
    /// after a message box. Nothing is opened but the external archives that it names. No REXX code runs: a macro call
    /// has only to name a macro. A MSG block is not shown, and BODY not read, since the installer never reads it then.
    static void checkScript(PCSZ name, const BSString& script, const DVPackList& packages);

    /// Parses BODY. Returns the number of pages + 1.
    ULONG parsePages();

    /// Returns the package that the script gave this INDEX, or null.
    FEArcPackagePck* findPackageByIndex(ULONG index) const;
    /// Any version of the package. `comparison` gets the IDCOMP_* of the archive's version against the given one.
    FEArcPackagePck* findPackageByID(const BSString& id, ULONG* comparison = nullptr) const;

    /// Throws FEFatalErrorExcpt with the line of a position in the script.
    [[noreturn]] void reportError(std::size_t position, const BSString& text) const;

    /// A full path.
    const BSString& fileName() const { return m_fileName; }
    ULONG codePage() const { return m_codePage; }
    const BSString& title() const { return m_title; }
    /// In script order, a group before its members.
    const std::vector<std::unique_ptr<FEArcPackageBase>>& packages() const { return m_packages; }
    const FEPageList& pages() const { return m_pages; }
    /// Open for reading; its basePath stays inside the target directory.
    DVArchive& data() { return m_data; }

private:
    /// A text, and the position in the script that its start has or stands for.
    struct Range {
        std::string_view text;
        std::size_t position = 0;
    };

    struct Block {
        FEScriptTag tag;
        /// The content as it was written.
        Range inside;
        BSString content;
    };

    enum Macros : ULONG { NoMacros = 0, InAttributes = 1, InContent = 2 };

    /// The archive of checkScript().
    FEArchive(PCSZ name, const BSString& script, const DVPackList& packages);

    // fe_archive.cpp
    static BSString makeArchivePath(PCSZ name);
    static BSString prefixArchivePath(const BSString& name);
    void open();
    void takeScript(const BSString& script);
    [[noreturn]] void refuse(msg::Id message) const;
    FEArchive* externalArchive(const FEScriptTag& tag, const BSString& value);
    void resolveRequires();

    // fe_script.cpp
    std::optional<Block> readBlock(Range& rest, PCSZ name, ULONG macros) const;
    std::optional<Block> firstBlock(Range range, PCSZ name, ULONG macros) const;
    Block requiredBlock(PCSZ name, msg::Id whenMissing) const;
    BSString expanded(Range range, const BSString& place) const;
    void parseRootTag();
    void parseHead();
    void parseVarPrompts(Range rest) const;
    ULONG parsePackages(Range head);
    FEArcPackageGroup* addGroup(const Block& block, FEArcPackageGroup* parent);
    void addPackage(const Block& block, FEArcPackageGroup* group);
    std::optional<Block> findPage(Range rest, LONG index) const;
    FEPageInfo parsePage(const Block& block, LONG index) const;

    const FEArchive* m_parent;
    BSString m_fileName;
    DVArchive m_data;
    BSString m_script;
    ULONG m_codePage = DefaultCodePage;
    BSString m_title;
    std::vector<std::unique_ptr<FEArchive>> m_externalArchives;
    std::vector<std::unique_ptr<FEArcPackageBase>> m_packages;
    FEPageList m_pages;
    /// Set by checkScript(), which notes a MSG block rather than show it.
    bool m_checking = false;
    bool m_hasMessage = false;
};
