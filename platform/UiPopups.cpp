// Popups: the message, confirm, file, colour and font dialogs, the handler that answers
// them in their place and the watcher through which tests answer them with input; the busy
// indication (wait cursor, progress dialog).

#include "platform/UiInternal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>

#include <unistd.h>

namespace tvui {

QWidget *DialogOwner()
{
    Panel *p = FindPanel(S().activePanel);
    return p && p->window && p->window->isVisible() ? p->window.data() : nullptr;
}

bool DialogsCanBeAnswered()
{
    return S().initialized && (!HeadlessPlatform() || S().dialogWatcher);
}

int RunDialog(QDialog &dialog)
{
    if (const std::function<void(void *)> watcher = S().dialogWatcher) {
        QPointer<QDialog> up(&dialog);
        QTimer::singleShot(0, &dialog, [up, watcher] {
            watcher(up.data());
            if (up && up->isVisible())
                up->reject();
        });
    }
    const QPointer<QWidget> from = WindowWithKeyboard();
    const int result = dialog.exec();
    GiveKeyboardBack(from);
    return result;
}

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Popups

void SetPopupHandler(std::function<int(PopupRequest &)> handler)
{
    S().popupHandler = std::move(handler);
}

void WatchDialogsForTesting(std::function<void(void *dialog)> watcher)
{
    S().dialogWatcher = std::move(watcher);
}

namespace {
int AnswerUnattended(PopupRequest &r)
{
    static const char *kinds[] = {"message", "confirm", "file", "colour", "font"};
    std::fprintf(stderr, "[%s popup answered unattended] %s: %s\n", kinds[r.kind], r.title.c_str(),
                 r.message.c_str());
    return 0;
}

int Ask(PopupRequest &r, const std::function<int(PopupRequest &)> &real)
{
    struct Up {
        Up() { ++S().modalBoxes; }
        ~Up() { --S().modalBoxes; }
    } up;
    if (S().noInteraction)
        return AnswerUnattended(r);
    if (S().popupHandler && !S().dialogWatcher)
        return S().popupHandler(r);
    if (!DialogsCanBeAnswered())
        return AnswerUnattended(r);
    return real(r);
}

// A message box wide enough for each line of its text, up to most of the screen's width:
// the box's own rule wraps any text wider than half the screen (500 pixels at most), which
// leaves a sentence's last word on a line of its own. The text is shown as written, never read as markup.
void FitMessageBox(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &line : box.text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 3 / 4 : 800;
    // A few pixels over the text's own width, for the rounding of the label's layout.
    label->setMinimumWidth(std::min(widest + 4, room));
}

QString FilterFromList(const std::string &list)
{
    QStringList patterns;
    for (const QString &p : FromLocal(list).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed();
    QStringList filters;
    if (!patterns.isEmpty())
        filters << QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
    filters << QStringLiteral("All files (*)");
    return filters.join(QStringLiteral(";;"));
}
}  // namespace

namespace {
// A message box of the icon and buttons, asked as a popup of `kind`; `answer` turns the button
// pressed into what the popup returns.
int AskMessageBox(PopupRequest::Kind kind, const char *title, const char *message,
                  QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                  int (*answer)(int button))
{
    PopupRequest r;
    r.kind = kind;
    r.title = title ? title : "";
    r.message = message ? message : "";
    return Ask(r, [icon, buttons, answer](PopupRequest &q) {
        QMessageBox box(icon, FromLocal(q.title), FromLocal(q.message), buttons, DialogOwner());
        FitMessageBox(box);
        return answer(RunDialog(box));
    });
}
}  // namespace

int MessagePopup(const char *title, const char *message)
{
    return AskMessageBox(PopupRequest::Message, title, message, QMessageBox::NoIcon,
                         QMessageBox::Ok, [](int) { return 0; });
}

int ConfirmPopup(const char *title, const char *message)
{
    return AskMessageBox(PopupRequest::Confirm, title, message, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No,
                         [](int button) { return button == QMessageBox::Yes ? 1 : 0; });
}

namespace {

// The longest path the system takes, without its terminator.
constexpr std::size_t LongestSystemPath = PATH_MAX - 1;

// A box over the file dialog, through RunDialog: the dialog takes the keyboard back when it goes.
int AskOverFileDialog(QWidget *dialog, QMessageBox::Icon icon, const QString &text,
                      QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, dialog->windowTitle(), text, buttons, dialog);
    FitMessageBox(box);
    return RunDialog(box);
}

QString TooLongText(const QString &path, std::size_t bytes, std::size_t longest)
{
    return QStringLiteral("The path of \"%1\" is %2 bytes long, longer than the %3 bytes that "
                          "can be taken here.\nChoose a shorter one.")
        .arg(QFileInfo(path).fileName())
        .arg(bytes)
        .arg(longest);
}

// Qt's file dialog, for one file: the name in the name field is taken as typed (Qt's own would
// read double quotes as quoting a list of names and take a part of it), or as the item of the list
// it names; a path longer than the caller can hold is refused, and the boxes that ask about the
// name come up through RunDialog.
class OneFileDialog : public QFileDialog {
public:
    OneFileDialog(QWidget *owner, const QString &title, const QString &folder, std::size_t longest)
        : QFileDialog(owner, title, folder), longest(longest)
    {
        // The list's selection follows the name as it is typed; one made after (a click or an
        // arrow key in the list) is the user's pick. These run after the dialog's own handlers.
        list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
        if (list && list->selectionModel())
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { pickedInList = true; });
        if (auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            connect(edit, &QLineEdit::textChanged, this, [this] { pickedInList = false; });
    }
    QString chosen;  // the path taken by accept, absolute

protected:
    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const bool save = acceptMode() == QFileDialog::AcceptSave;
        // A folder picked in the list after the name was typed is entered (the button reads
        // Open), the name kept for a save there.
        if (const QString folder = PickedFolder(); !folder.isEmpty()) {
            setDirectory(folder);
            if (!save)
                edit->clear();
            return;
        }
        // A name the field shows for an item picked in the list (or found there as it was
        // typed) is that item, in whichever folder the list has it.
        QStringList picked;
        if (!typed.contains(QLatin1Char('/'))) {
            for (const QString &file : selectedFiles())
                if (QFileInfo(file).fileName() == typed)
                    picked << file;
        }
        if (picked.size() == 1)
            typed = picked.first();
        else if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
            typed = QDir::homePath() + typed.mid(1);
        // Every question is asked of the path that is returned: "a/" or "b/../a" is "a".
        const QString path =
            QDir::cleanPath(QDir(directory().absolutePath()).absoluteFilePath(typed));
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        // A name that ends in a slash names a folder, which is not there.
        if (typed.endsWith(QLatin1Char('/'))) {
            AskOverFileDialog(this, QMessageBox::Warning,
                              QStringLiteral("%1\nFolder not found.\nPlease verify the correct "
                                             "folder name was given.")
                                  .arg(typed),
                              QMessageBox::Ok);
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(QFile::encodeName(path).size());
        if (bytes > longest) {
            AskOverFileDialog(this, QMessageBox::Warning, TooLongText(path, bytes, longest),
                              QMessageBox::Ok);
            return;
        }
        // A new name longer than its folder takes could never be made.
        const QByteArray name = QFile::encodeName(info.fileName());
        const long nameMax =
            pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
        if (!info.exists() && nameMax > 0 && name.size() > nameMax) {
            AskOverFileDialog(this, QMessageBox::Warning,
                              QStringLiteral("The name \"%1\" is %2 bytes long, longer than the %3 "
                                             "bytes a name can have in that folder.\nChoose a "
                                             "shorter one.")
                                  .arg(info.fileName())
                                  .arg(name.size())
                                  .arg(nameMax),
                              QMessageBox::Ok);
            return;
        }
        if (!save && !info.exists()) {
            AskOverFileDialog(this, QMessageBox::Warning,
                              QStringLiteral("%1\nFile not found.\nPlease verify the correct file "
                                             "name was given.")
                                  .arg(info.fileName()),
                              QMessageBox::Ok);
            return;
        }
        if (save && info.exists()
            && AskOverFileDialog(this, QMessageBox::Warning,
                                 QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(info.fileName()),
                                 QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        chosen = path;
        QDialog::accept();
    }

private:
    // The folder picked in the list after the name was typed, or "".
    QString PickedFolder() const
    {
        if (!pickedInList || !list || !list->selectionModel())
            return QString();
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        if (rows.size() != 1)
            return QString();
        const QString path = rows.first().data(QFileSystemModel::FilePathRole).toString();
        return QFileInfo(path).isDir() ? path : QString();
    }

    std::size_t longest;
    QAbstractItemView *list = nullptr;  // the dialog's list of the folder's files
    bool pickedInList = false;          // the list's selection was made after the name was typed
};

// The file dialog of FileSelectPopup, for a path of at most `longest` bytes (no terminator):
// the code it returns, and the chosen path, whole, in `chosen` ("" when none was chosen).
int AskForFile(PopupRequest &r, std::size_t longest, std::string &chosen)
{
    int rc = Ask(r, [longest](PopupRequest &q) {
        OneFileDialog dlg(DialogOwner(), FromLocal(q.title), FromLocal(q.defaultDirectory),
                          longest);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setNameFilter(FilterFromList(q.fileTypeList));
        const bool save = q.buttonLabel == VAL_SAVE_BUTTON;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QString pattern = FromLocal(q.defaultFileSpec);
        if (!pattern.isEmpty() && !pattern.contains(QLatin1Char('*'))
            && !pattern.contains(QLatin1Char('?')))
            dlg.selectFile(pattern);
        if (RunDialog(dlg) != QDialog::Accepted)
            return VAL_NO_FILE_SELECTED;
        QString path = dlg.chosen;
        if (path.isEmpty()) {
            if (dlg.selectedFiles().isEmpty())
                return VAL_NO_FILE_SELECTED;
            path = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath();
        }
        q.path = ToLocal(path);
        return QFileInfo::exists(path) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    });
    chosen.clear();
    if (rc == VAL_NO_FILE_SELECTED)
        return rc;
    if (r.path.size() > longest) {
        // Cut, it would name another file: nothing is taken.
        const QString path = FromLocal(r.path);
        MessagePopup("Error", ToLocal(TooLongText(path, r.path.size(), longest)).c_str());
        return VAL_NO_FILE_SELECTED;
    }
    chosen = r.path;
    return rc;
}

PopupRequest FileRequest(const char *defaultDirectory, const char *defaultFileSpec,
                         const char *fileTypeList, const char *title, int buttonLabel,
                         int restrictDirectory, int restrictExtension, int allowCancel,
                         int allowMakeDirectory)
{
    PopupRequest r;
    r.kind = PopupRequest::FileSelect;
    r.title = title ? title : "";
    r.defaultDirectory = defaultDirectory ? defaultDirectory : "";
    r.defaultFileSpec = defaultFileSpec ? defaultFileSpec : "";
    r.fileTypeList = fileTypeList ? fileTypeList : "";
    r.buttonLabel = buttonLabel;
    r.restrictDirectory = restrictDirectory;
    r.restrictExtension = restrictExtension;
    r.allowCancel = allowCancel;
    r.allowMakeDirectory = allowMakeDirectory;
    return r;
}

}  // namespace

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName)
{
    PopupRequest r =
        FileRequest(defaultDirectory, defaultFileSpec, fileTypeList, title, buttonLabel,
                    restrictDirectory, restrictExtension, allowCancel, allowMakeDirectory);
    std::string chosen;
    const int rc = AskForFile(r, FileSelectPathBytes - 1, chosen);
    if (pathName) {
        std::memcpy(pathName, chosen.data(), chosen.size());
        pathName[chosen.size()] = '\0';
    }
    return rc;
}

int FileSelectPopup(const std::string &defaultDirectory, const std::string &defaultFileSpec,
                    const std::string &fileTypeList, const std::string &title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string &pathName)
{
    PopupRequest r = FileRequest(
        defaultDirectory.c_str(), defaultFileSpec.c_str(), fileTypeList.c_str(), title.c_str(),
        buttonLabel, restrictDirectory, restrictExtension, allowCancel, allowMakeDirectory);
    return AskForFile(r, LongestSystemPath, pathName);
}

int ColorPopup(const char *title, int initialColor, int *color)
{
    PopupRequest r;
    r.kind = PopupRequest::Color;
    r.title = title ? title : "";
    r.color = initialColor;
    int rc = Ask(r, [](PopupRequest &q) {
        QColorDialog dialog(ToQColor(q.color), DialogOwner());
        dialog.setOption(QColorDialog::DontUseNativeDialog, true);
        dialog.setWindowTitle(FromLocal(q.title));
        if (RunDialog(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
            return 0;
        q.color = FromQColor(dialog.selectedColor());
        return 1;
    });
    if (rc == 1 && color)
        *color = r.color;
    return rc;
}

namespace {
// The font dialog of FontSelectPopup: the style as check boxes, the colour as a button, the
// size within its range and a sample that shows the result.
int RunFontDialog(PopupRequest &q)
{
    QDialog dialog(DialogOwner());
    dialog.setObjectName(QStringLiteral("fontDialog"));
    dialog.setWindowTitle(FromLocal(q.title));
    auto *form = new QFormLayout;
    QFontComboBox *family = nullptr;
    if (q.editTypeface) {
        family = new QFontComboBox(&dialog);
        QFontComboBox::FontFilters filters =
            q.anyFont ? QFontComboBox::AllFonts : QFontComboBox::ScalableFonts;
        if (q.monospacedOnly)
            filters |= QFontComboBox::MonospacedFonts;
        family->setFontFilters(filters);
        if (!q.typeface.empty())
            family->setCurrentFont(QFont(FromLocal(q.typeface)));
        form->addRow(QStringLiteral("Font:"), family);
    }
    auto *size = new QSpinBox(&dialog);
    size->setRange(std::max(1, q.minPointSize), std::max(q.minPointSize, q.maxPointSize));
    size->setValue(q.pointSize);
    form->addRow(QStringLiteral("Size:"), size);
    auto *styles = new QHBoxLayout;
    auto *bold = new QCheckBox(QStringLiteral("Bold"), &dialog);
    auto *italic = new QCheckBox(QStringLiteral("Italic"), &dialog);
    auto *underline = new QCheckBox(QStringLiteral("Underline"), &dialog);
    auto *strike = new QCheckBox(QStringLiteral("Strike out"), &dialog);
    bold->setChecked(q.bold);
    italic->setChecked(q.italic);
    underline->setChecked(q.underline);
    strike->setChecked(q.strikeOut);
    for (QCheckBox *b : {bold, italic, underline, strike})
        styles->addWidget(b);
    form->addRow(QStringLiteral("Style:"), styles);
    int color = q.color;
    auto *colorButton = new QPushButton(&dialog);
    colorButton->setFixedSize(48, 22);
    form->addRow(QStringLiteral("Colour:"), colorButton);
    auto *sample =
        new QLabel(FromLocal(q.message.empty() ? std::string("Sample Text") : q.message), &dialog);
    sample->setMinimumHeight(48);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameShape(QFrame::StyledPanel);
    auto refresh = [&] {
        QFont f = family ? family->currentFont() : QApplication::font();
        f.setPointSize(size->value());
        f.setBold(bold->isChecked());
        f.setItalic(italic->isChecked());
        f.setUnderline(underline->isChecked());
        f.setStrikeOut(strike->isChecked());
        sample->setFont(f);
        sample->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(color).name()));
        colorButton->setStyleSheet(QStringLiteral("background: %1").arg(ToQColor(color).name()));
    };
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        QColor c = QColorDialog::getColor(ToQColor(color), &dialog, QStringLiteral("Text colour"));
        if (c.isValid())
            color = FromQColor(c);
        refresh();
    });
    for (QCheckBox *b : {bold, italic, underline, strike})
        QObject::connect(b, &QCheckBox::toggled, &dialog, refresh);
    QObject::connect(size, qOverload<int>(&QSpinBox::valueChanged), &dialog, refresh);
    if (family)
        QObject::connect(family, &QFontComboBox::currentFontChanged, &dialog, refresh);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    if (q.defaultFontButton) {
        QPushButton *reset =
            buttons->addButton(QStringLiteral("Default Font"), QDialogButtonBox::ResetRole);
        QObject::connect(reset, &QPushButton::clicked, &dialog, [&] {
            const QFont app = QApplication::font();
            if (family)
                family->setCurrentFont(app);
            size->setValue(std::clamp(app.pointSize(), size->minimum(), size->maximum()));
            bold->setChecked(false);
            italic->setChecked(false);
            underline->setChecked(false);
            strike->setChecked(false);
            color = VAL_BLACK;
            refresh();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    refresh();
    if (RunDialog(dialog) != QDialog::Accepted)
        return 0;
    if (family)
        q.typeface = ToLocal(family->currentFont().family());
    q.pointSize = size->value();
    q.bold = bold->isChecked();
    q.italic = italic->isChecked();
    q.underline = underline->isChecked();
    q.strikeOut = strike->isChecked();
    q.color = color;
    return 1;
}
}  // namespace

int FontSelectPopup(const char *title, const char *sampleText, int monospacedOnly,
                    std::string *typefaceName, int *bold, int *underline, int *strikeOut,
                    int *italic, int *, int *textColor, int *pointSize, int minPointSize,
                    int maxPointSize, int showDefaultFontButton, int anyFont)
{
    if (minPointSize < 1 || maxPointSize < minPointSize)
        return UIEBadAttributeValue;
    PopupRequest r;
    r.kind = PopupRequest::Font;
    r.title = title ? title : "";
    r.message = sampleText ? sampleText : "";
    r.monospacedOnly = monospacedOnly != 0;
    r.editTypeface = typefaceName != nullptr;
    if (typefaceName)
        r.typeface = *typefaceName;
    r.bold = bold ? *bold != 0 : 0;
    r.underline = underline ? *underline != 0 : 0;
    r.strikeOut = strikeOut ? *strikeOut != 0 : 0;
    r.italic = italic ? *italic != 0 : 0;
    r.color = textColor ? *textColor : VAL_BLACK;
    r.minPointSize = minPointSize;
    r.maxPointSize = maxPointSize;
    r.pointSize = std::clamp(pointSize ? *pointSize : QApplication::font().pointSize(),
                             minPointSize, maxPointSize);
    r.defaultFontButton = showDefaultFontButton != 0;
    r.anyFont = anyFont != 0;
    int rc = Ask(r, RunFontDialog);
    if (rc != 1)
        return rc < 0 ? rc : 0;
    if (typefaceName)
        *typefaceName = r.typeface;
    if (bold)
        *bold = r.bold ? 1 : 0;
    if (underline)
        *underline = r.underline ? 1 : 0;
    if (strikeOut)
        *strikeOut = r.strikeOut ? 1 : 0;
    if (italic)
        *italic = r.italic ? 1 : 0;
    if (textColor)
        *textColor = r.color & 0xFFFFFF;
    if (pointSize)
        *pointSize = std::clamp(r.pointSize, minPointSize, maxPointSize);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Busy indication

int SetWaitCursor(int on)
{
    int previous = S().waitCursor;
    if (!S().initialized)
        return previous;
    if (on && !previous)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && previous)
        QApplication::restoreOverrideCursor();
    S().waitCursor = on ? 1 : 0;
    return previous;
}

int GetWaitCursorState()
{
    return S().waitCursor;
}

namespace {

// A progress window appears only for work that lasts: at the first value given this long after
// it was made. Shorter work ends without it ever on screen.
constexpr qint64 ProgressShowDelayMs = 300;

// When the progress window was made, on the monotonic clock (ms), kept on the window itself.
constexpr const char *ProgressMadeAt = "tvMadeAt";

qint64 MonotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

// Puts the progress window on screen and has it drawn before the build goes on. What is drawn
// into a window reaches the screen only once the window system has shown (exposed) it, which
// it says through the event loop: that wait alone lets the loop run, without user input, and
// the callbacks are held back meanwhile as for any box on screen (LoopEventsAllowed). Later
// values are drawn at once (UpdateProgressDialog), with no events processed at all.
void ShowDrawn(QWidget *w)
{
    w->show();
    QWindow *window = w->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!window->isExposed())
            QThread::msleep(2);
    }
    w->repaint();
}

}  // namespace

int CreateProgressDialog(const char *title, const char *label, int modal, int, const char *)
{
    if (!S().initialized)
        return UIENotInitialized;
    auto *w = new QWidget(nullptr, Qt::Dialog);
    w->setWindowTitle(FromLocal(title));
    if (modal)
        w->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(FromLocal(label), w));
    auto *bar = new QProgressBar(w);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);
    w->resize(w->sizeHint().expandedTo(QSize(320, 90)));
    // Over the window the build is for, else in the middle of the screen.
    const QWidget *owner = DialogOwner();
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect over =
        owner ? owner->frameGeometry() : (screen ? screen->availableGeometry() : QRect());
    if (over.isValid())
        w->move(over.center() - QPoint(w->width() / 2, w->height() / 2));
    w->setProperty(ProgressMadeAt, MonotonicMs());
    int id = S().nextProgress++;
    S().progress[id] = {w, WindowWithKeyboard()};
    ++S().modalBoxes;
    return id;
}

int UpdateProgressDialog(int dialog, int percent, int processEvents)
{
    auto it = S().progress.find(dialog);
    if (it == S().progress.end() || !it->second.window)
        return UIEBadPanelHandle;
    QWidget *w = it->second.window;
    if (auto *bar = w->findChild<QProgressBar *>(QStringLiteral("bar"))) {
        const int v = std::clamp(percent, 0, 100);
        const bool changed = bar->value() != v;
        bar->setValue(v);
        if (!w->isVisible()) {
            if (MonotonicMs() - w->property(ProgressMadeAt).toLongLong() >= ProgressShowDelayMs)
                ShowDrawn(w);
        } else if (changed) {
            bar->repaint();
        }
    }
    if (processEvents)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

int DiscardProgressDialog(int dialog)
{
    auto it = S().progress.find(dialog);
    if (it == S().progress.end())
        return UIEBadPanelHandle;
    const QPointer<QWidget> w = it->second.window, from = it->second.keyboardFrom;
    const bool shown = w && w->isVisible();
    if (w) {
        w->hide();
        w->deleteLater();
    }
    S().progress.erase(it);
    --S().modalBoxes;
    if (shown)
        GiveKeyboardBack(from);
    return 0;
}

void *ProgressDialogWidgetForTesting(int dialog)
{
    auto it = S().progress.find(dialog);
    return it == S().progress.end() ? nullptr : it->second.window.data();
}
