#pragma once
// LibreOffice Writer as the host: started as a Debian desktop starts it, with a private profile
// (no first-start dialogs, no user settings), typed into through XTest like a user, and read back over AT-SPI, paragraph
// by paragraph with the text attributes Writer reports.
#include "DesktopSession.h"
#include "SavedDocument.h"
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace qm::test {

struct WriterParagraph {
    QString text;
    QMap<QString, QString> attributes;  // at the paragraph's first character ("family-name", "size", "line-height", …)
};

class WriterUnderTest {
public:
    ~WriterUnderTest();

    // Whether the office suite is installed here.
    static bool installed();
    // Starts Writer with a new empty document and waits until its document is published; on
    // failure the reason.
    std::optional<QString> start();
    // Starts Writer with this document while our accessibility clients already listen.
    std::optional<QString> start(const QString& documentPath);
    // Starts Writer with this file, as a double-click on it does, on a desktop where nothing
    // has asked Writer anything yet: the start is awaited on the X client list (a window titled
    // after the file), never over AT-SPI; then the document is looked up there. Refused in a
    // process already on the accessibility bus (it would ask Writer from its start on).
    std::optional<QString> startWith(const QString& file);
    // As startWith, without the look-up: nothing here has asked Writer anything when it returns.
    std::optional<QString> startUnasked(const QString& file);
    // Why Writer's document does not hang below a parentless window the application does not
    // list, as the document Writer was started with on a Debian desktop does: the ancestors of
    // the paragraph its caret events name end there. Starts listening to those events, brings
    // Writer to the front and moves the caret one step right and back for them (Writer opens
    // a document at its start); none when it does.
    std::optional<QString> notBelowAParentlessFrame();
    // Starts Writer with this document opened read-only (as "Open Read-Only" does) and waits
    // until its document is published.
    std::optional<QString> startReadOnly(const QString& documentPath);
    // Writes a flat ODF text document of these paragraphs (a leading "# " makes a heading; a
    // line "|a|b|" is a table row of the cells "a" and "b", and neighbouring rows one table).
    static bool writeDocument(const QString& path, const QStringList& paragraphs);
    // Opens this file in the running Writer, as a second start with the same profile does
    // (the start hands it over and ends), and waits until its window's document is published.
    std::optional<QString> open(const QString& file);
    // The title of the window Writer shows this file in.
    static QString windowTitle(const QString& file);
    // soffice.bin, the process that owns the windows.
    int pid() const { return m_pid; }

    // Brings Writer's window (the one with this title; the first one when empty) to the front
    // and waits until a paragraph of its document has the keyboard focus.
    bool activate(const QString& window = {});
    // Minimises Writer's window and waits until another window is in front.
    bool minimise();
    // Maximises Writer's window, as its title bar's button does, and waits until the window
    // manager reports it maximised both ways.
    bool maximise();
    // Types plain ASCII text into Writer (Return as "\n").
    bool type(const QString& text);
    // One key with modifiers, e.g. Up, End, or Control+5 (line spacing 1.5).
    bool key(unsigned long keysym, bool control = false, bool shift = false);

    // The document's paragraphs as Writer publishes them (only those on screen), in the
    // window with this title (the first one when empty).
    std::vector<WriterParagraph> paragraphs(const QString& window = {}) const;
    // The texts of the paragraphs of each cell of the document's first table, row by row.
    std::vector<QStringList> tableCells() const;
    // The paragraphs once `accept` takes them, or the last ones read.
    std::vector<WriterParagraph> waitForParagraphs(const std::function<bool(const std::vector<WriterParagraph>&)>& accept,
                                                   std::chrono::milliseconds timeout = 30s) const;

    // The text attributes Writer reports at a character of a paragraph (as `paragraphs` counts
    // them), or none when that paragraph is not there.
    std::optional<QMap<QString, QString>> attributesAt(size_t paragraph, int utf16Offset) const;

    // Saves the document in its own format with Control+S (a Word file after the question
    // whether to keep that format, answered with its "Use Word" button) and reads the file once
    // it changed on disk; none, with the reason, when it did not.
    std::optional<SavedDocument> save(const QString& file, QString* why);
    // Saves until two saves in a row are the same document: the first save of a file Writer
    // has just opened can come before its layout has measured the tables.
    std::optional<SavedDocument> saveSettled(const QString& file, QString* why);
    // The text of the paragraph that has the keyboard focus (its caret), or none.
    std::optional<QString> focusedParagraph() const;
    // The caret to the start of the first paragraph with this text, paragraph by paragraph
    // from the document's start (`first`, the text of its first paragraph: Control+Home, then
    // Control+Down); false when none took it. No two paragraphs in a row may have one text.
    bool caretToParagraph(const QString& text, const QString& first, int limit = 400);

    // Writer's document element (its "document text").
    AtspiElement documentElement() const { return document(); }

private:
    AtspiElement document(const QString& window = {}) const;
    // Every start as a Debian desktop session starts a program (GTK_MODULES=gail:atk-bridge).
    void launch(QProcess& process, const QStringList& extra);
    // Finds Writer's application and document on the accessibility bus.
    std::optional<QString> waitForDocument();

    QTemporaryDir m_profile;
    QProcess m_process;
    QProcess m_opener;
    int m_pid = 0;
    AtspiElement m_application;
};

}  // namespace qm::test
