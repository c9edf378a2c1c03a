/*
 * Runs Qt's file dialog for programs that name files by drive paths. The request's path is
 * translated to the host's form to set the dialog up. On acceptance a typed drive path is
 * translated likewise, and the chosen files are turned back into drive paths. A name that fails on
 * the way brings up a message, and the dialog stays open.
 */
#include "platform/base/host.h"
#include "platform/pm/modal.h"
#include "platform/pm/window.h"

#include <os2/codepages.h>
#include <os2/dialogs.h>
#include <os2/file_dialog.h>
#include <os2/paths.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

namespace os2::pm {
namespace {

QString fileNameToQt(std::string_view name)
{
    return QString::fromStdString(CodePage::system().toUtf8(name));
}

/// Empty when the path has no counterpart on the host.
QString toHost(std::string_view path)
{
    std::string hostPath;
    return host::translate(path, hostPath) == NO_ERROR ? QString::fromStdString(hostPath) : QString();
}

QList<QUrl> driveRoots()
{
    ULONG drives = 0;
    DosQueryCurrentDisk(nullptr, &drives);
    QList<QUrl> roots;
    // Bit 0 stands for A, bit 1 for B and so on: a map of 12, with bits 2 and 3 set, yields C and
    // D.
    for (char letter = 'A'; letter <= 'Z'; ++letter, drives >>= 1)
        if (drives & 1)
            roots.append(QUrl::fromLocalFile(toHost(letter + std::string(":\\"))));
    return roots;
}

QString filterFor(const QString& name, const QString& mask)
{
    return name + " (" + mask + ')';
}

/// Qt's dialog, which accepts only files that a drive path can name.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(const FILEDLG& request)
    {
        const bool saving = request.fl & FDS_SAVEAS_DIALOG;
        // The lookups of child widgets by name need Qt's own dialog, as a native one has no such
        // children. An existing file chosen for saving is returned without a question from this
        // dialog.
        setOptions(DontUseNativeDialog | DontConfirmOverwrite);
        setAcceptMode(saving ? AcceptSave : AcceptOpen);
        setFileMode(saving ? AnyFile : request.fl & FDS_MULTIPLESEL ? ExistingFiles : ExistingFile);
        setWindowTitle(!request.title.empty() ? toQt(request.title, currentCodePage()) : saving ? "Save as" : "Open");
        // The user's places are read before they are replaced, because the destructor has to put
        // them back.
        m_usersPlaces = sidebarUrls();
        setSidebarUrls(driveRoots() + m_usersPlaces);
        fitColumns();
        begin(request);
    }

    // Qt stores the side bar for all of the user's programs, which have no use for our drives.
    ~FileDialog() override { setSidebarUrls(m_usersPlaces); }

    const std::vector<std::string>& files() const { return m_files; }

private:
    QLineEdit& nameField() const { return *findChild<QLineEdit*>("fileNameEdit"); }

    /// Qt's own widths cut off sizes and dates.
    void fitColumns()
    {
        QHeaderView& header = *findChild<QTreeView*>("treeView")->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(QHeaderView::ResizeToContents);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
    }

    void begin(const FILEDLG& request)
    {
        // For "C:\DATA\*.TXT" nameStart is 8, which gives the directory "C:\DATA\." and the mask
        // "*.TXT". Without any separator npos + 1 wraps to 0: all of it is the name, and the
        // directory is ".", the current one.
        const std::size_t nameStart = request.fullFile.find_last_of("\\/:") + 1;
        const QString directory = toHost(request.fullFile.substr(0, nameStart) + '.');
        const QString name = fileNameToQt(request.fullFile.substr(nameStart));
        const bool isMask = name.contains('*') || name.contains('?');
        setDirectory(QFileInfo(directory).isDir() ? directory : toHost("."));
        // To Qt "*.*" would demand a dot in the name, so it is replaced by "*", which also shows
        // files without an extension.
        offerFilters(request, isMask && name != "*.*" ? name : "*");
        if (!isMask)
            selectFile(name);
        // Slots run in the order of their connection. Qt has made its own by now, so
        // allowDrivePath() comes after Qt has disabled the button.
        connect(&nameField(), &QLineEdit::textChanged, this, [this] { allowDrivePath(); });
    }

    void offerFilters(const FILEDLG& request, const QString& mask)
    {
        QStringList filters;
        for (const std::string& type : request.types)
            filters.append(filterFor(toQt(type, currentCodePage()), mask));
        if (filters.isEmpty() && mask != "*")
            filters.append(filterFor("Matching files", mask));
        setNameFilters(filters << filterFor("All files", "*"));
        // Qt finds a filter by its whole text, so the string is built just as in the list, such as
        // "Text (*.TXT)".
        selectNameFilter(filterFor(toQt(request.initialType, currentCodePage()), mask));
    }

    bool holdsDrivePath() const
    {
        static const QRegularExpression drivePath(R"(^[A-Za-z]:|\\)");
        // "C:NOTES" and "..\NOTES" count as drive paths. A leading quote marks Qt's own notation
        // for several files, which is left to Qt.
        return !nameField().text().startsWith('"') && nameField().text().contains(drivePath);
    }

    /// Qt disables its button for a name that it cannot find.
    void allowDrivePath()
    {
        if (holdsDrivePath())
            findChild<QDialogButtonBox*>()
                ->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                ->setEnabled(true);
    }

    bool translateDrivePath()
    {
        const QString typed = nameField().text();
        const auto path = CodePage::system().fromUtf8(typed.toStdString());
        const QString translated = path ? toHost(*path) : QString();
        if (translated.isEmpty())
            return refuse(typed, "The path does not exist.");
        // selectedFiles() reads the name field, so the host's path has to stand there before
        // accept() goes on.
        nameField().setText(translated);
        return true;
    }

    bool takeFile(const QString& file)
    {
        if (acceptMode() == AcceptOpen && !QFileInfo::exists(file))
            return refuse(file, "The file does not exist.");
        // A failure leaves an unfinished entry in m_files. It does no harm: accept() clears the
        // list at its next attempt, and WinFileDlg() reads it only after acceptance.
        if (drivePath(file.toStdString(), m_files.emplace_back()) != NO_ERROR)
            return refuse(file,
                          "The path is too long, or holds a character that this system cannot use in file names.");
        return true;
    }

    // open() returns at once, so accept() ends while the message is still shown, and the box
    // deletes itself when closed. The result is false in all cases, for callers to pass on.
    bool refuse(const QString& file, const QString& reason)
    {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), {}, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->setText(file + "\n\n" + reason);
        box->open();
        return false;
    }

    void accept() override
    {
        if (holdsDrivePath() && !translateDrivePath())
            return;
        m_files.clear();
        for (const QString& file : selectedFiles()) {
            // Choosing a directory means going there, not returning it.
            if (QFileInfo(file).isDir())
                return enter(file);
            if (!takeFile(file))
                return;
        }
        QFileDialog::accept();
    }

    void enter(const QString& directory)
    {
        setDirectory(directory);
        nameField().clear();
    }

    QList<QUrl> m_usersPlaces;
    std::vector<std::string> m_files;
};

} // namespace
} // namespace os2::pm

// Cancelling is not a failure: the result is TRUE, with DID_CANCEL in lReturn, no files, and
// fullFile as the caller left it. FALSE is returned just for a null request.
BOOL WinFileDlg(HWND owner, FILEDLG* dialog)
{
    using os2::pm::FileDialog;

    if (!dialog)
        return FALSE;
    dialog->files.clear();
    os2::pm::runQtDialog(
        owner, [&] { return new FileDialog(*dialog); },
        [&](QDialog& finished) {
            if (finished.result() == QDialog::Accepted)
                dialog->files = static_cast<FileDialog&>(finished).files();
        });
    dialog->lReturn = dialog->files.empty() ? DID_CANCEL : DID_OK;
    if (!dialog->files.empty())
        dialog->fullFile = dialog->files.front();
    return TRUE;
}
