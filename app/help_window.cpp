/*
 * Builds the help window, a top-level widget that pairs a searchable topic list with an HTML
 * browser over the pages under qrc:/help, and routes F1 from secondary windows to help. The
 * constructor lays out the splitter and calls LoadTopics, which turns each anchored h2 or h3
 * heading of the main page, every page in kHelpPages and the catalog into a list item that carries
 * its URL. Typing in the search box hides the items that don't match. ShowTopic sends a context
 * that has its own page to that page, and otherwise to the numbered anchor in the given file;
 * Place sizes and centres the window once, before it is first shown. HelpKeyFilter is installed on
 * the whole application by InstallHelpKey and turns an unmodified F1 into a click of the window's
 * Help button, or into ShowHelp with its helpContext property.
 */
#include "app/help_window.h"

#include "app/pictures.h"
#include "guicommon/modal.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Callers add the fragment themselves; for example "print" gives qrc:/help/print.html.
QUrl PageUrl(const QString &file) { return QUrl(QStringLiteral("qrc:/help/%1.html").arg(file)); }

// The windows with a page of their own, by help context.
struct HelpPage {
    // HelpPageOf matches this with a linear scan, so if a context appeared twice, its first entry
    // would win.
    int context;
    // The file name without its extension; PageUrl turns it into qrc:/help/<page>.html and
    // LoadTopics into :/help/<page>.html.
    const char *page;
};
// HelpPages returns the names in this order, so LoadTopics adds the topics of these pages in this
// order, after the main page's topics.
constexpr HelpPage kHelpPages[] = {
    {6, "text_search"},      {29, "date_error_setup"}, {28, "on_this_day"},
    {35, "statistics"},      {33, "relationship"},     {kHelpTimelineWindow, "timeline_window"},
    {18, "objects"},         {19, "insert_object"},    {30, "print"},
    {kHelpSelectPrinter, "select_printer"}, {16, "page_setup"}, {10, "fonts"},
    {34, "preview"},         {7, "family_details"},    {25, "person_details"},
    {8, "index"},            {32, "census"},           {14, "tree_layout"},
    {17, "chart"},           {31, "timeline_report"},
};

// Watches the keys of every window for F1.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false lets the event go on to its target, and true consumes it. An event is taken
    // only when it is an unmodified F1 in a window that is not a main window and has a Help button
    // or a helpContext property.
    bool eventFilter(QObject *watched, QEvent *event) override {
        // ShortcutOverride arrives before KeyPress when a shortcut could match, so checking both
        // lets F1 be claimed before any menu shortcut fires.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        // Both event types let through above are delivered as QKeyEvent.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // An application-wide filter also sees events for objects that are not widgets; those pass
        // through.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget) return false;
        // The top-level window decides what happens, whichever child widget received the key.
        QWidget *window = widget->window();
        // The main window has F1 in its menu.
        if (qobject_cast<QMainWindow *>(window)) return false;
        // A visible, enabled Help button takes priority over the property.
        QAbstractButton *help = HelpButton(*window);
        const QVariant context = window->property("helpContext");
        // A window that has neither is left to normal key handling.
        if (!help && !context.isValid()) return false;
        // Kept from the main window's F1, which a tool window would pass it to.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override stops the shortcut, and Qt then delivers the key as a
            // KeyPress, which comes back through this filter to the branch below.
            event->accept();
            return true;
        }
        // click() emits the same signals as a mouse click, so the dialog's own Help handling runs.
        if (help)
            help->click();
        else
            ShowHelp(context.toInt());
        return true;
    }

private:
    // findChildren also returns buttons inside nested child windows, which is why each button's
    // window is compared. The first match in findChildren order wins.
    static QAbstractButton *HelpButton(QWidget &window) {
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (button->window() != &window || !button->isVisible() || !button->isEnabled()) continue;
            const auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget());
            // Either the object name or the HelpRole of a button whose direct parent is a
            // QDialogButtonBox is enough to match.
            if (button->objectName() == QLatin1String("button998") ||
                (box && box->buttonRole(button) == QDialogButtonBox::HelpRole))
                return button;
        }
        // Null when no visible, enabled button qualifies; the caller then falls back to
        // helpContext.
        return nullptr;
    }
};

}  // namespace

// Returns the first entry whose context matches. For example, kHelpUsingHelp (100) has no entry,
// so the result is empty and ShowTopic stays on the main page.
QString HelpPageOf(int context) {
    for (const HelpPage &page : kHelpPages)
        if (page.context == context) return QString::fromLatin1(page.page);
    return {};
}

// One name per entry, in table order.
QStringList HelpPages() {
    QStringList pages;
    for (const HelpPage &page : kHelpPages) pages << QString::fromLatin1(page.page);
    return pages;
}

// The filter is a child of owner, so Qt deletes it with owner and drops it from the application's
// filter list. Installing it on the application means it sees events for every object before their
// targets do.
void InstallHelpKey(QObject *owner) {
    auto *filter = new HelpKeyFilter(owner);
    QCoreApplication::instance()->installEventFilter(filter);
}

// Qt::Window makes this a top-level window even when a parent is given.
HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Tarvish Help"));
    // Comes before LoadTopics opens any :/help file.
    EnsureResources();
    auto *splitter = new QSplitter(this);
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    // The ampersand makes Alt+S move focus to the buddy set just below.
    auto *label = new QLabel(QStringLiteral("&Search topics:"), side);
    search_ = new QLineEdit(side);
    search_->setObjectName(QStringLiteral("helpSearch"));
    label->setBuddy(search_);
    topics_ = new QListWidget(side);
    topics_->setObjectName(QStringLiteral("helpTopics"));
    sideLayout->addWidget(label);
    sideLayout->addWidget(search_);
    sideLayout->addWidget(topics_);
    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links are not handed to the desktop; QTextBrowser loads them itself through setSource.
    browser_->setOpenExternalLinks(false);
    splitter->addWidget(side);
    splitter->addWidget(browser_);
    // Widget 1, the browser, gets stretch 3 while the side panel keeps the default, so extra width
    // goes mostly to the page.
    splitter->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    // Starting size only; Place shrinks it to fit the screen on the first show.
    resize(760, 520);
    // Every edit of the key filters the whole list again.
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::FilterTopics);
    // Activation and a single click both open the URL that LoadTopics stored under Qt::UserRole.
    connect(topics_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        browser_->setSource(item->data(Qt::UserRole).toUrl());
    });
    connect(topics_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        browser_->setSource(item->data(Qt::UserRole).toUrl());
    });
    // Runs last, once topics_ exists.
    LoadTopics();
}

// Topics follow file order, then heading order within each file. A title that repeats gets an item
// of its own each time.
void HelpWindow::LoadTopics() {
    // Every heading with an anchor is a topic.
    static const QRegularExpression heading(
        QStringLiteral("<h[23]><a (?:name|id)=\"([^\"]+)\">([^<]+)</a></h[23]>"));
    // Only this exact markup counts. For example, <h2><a id="margins">Margins</a></h2> in
    // print.html becomes the item "Margins" with the URL qrc:/help/print.html#margins.
    QStringList files{QStringLiteral("tarvish")};
    files << HelpPages() << QStringLiteral("catalog");
    for (const QString &file : files) {
        QFile page(QStringLiteral(":/help/%1.html").arg(file));
        // A page that is missing or can't be read is skipped without a message.
        if (!page.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(page.readAll());
        for (auto it = heading.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Giving topics_ as the parent appends the item to the list, which then owns it.
            auto *item = new QListWidgetItem(m.captured(2), topics_);
            QUrl url = PageUrl(file);
            url.setFragment(m.captured(1));
            item->setData(Qt::UserRole, url);
        }
    }
}

// Case-insensitive substring match on the titles. An empty key matches every item and shows them
// all. Items are hidden, not removed, so the loaded order is kept.
void HelpWindow::FilterTopics(const QString &key) {
    for (int i = 0; i < topics_->count(); ++i)
        topics_->item(i)->setHidden(!topics_->item(i)->text().contains(key, Qt::CaseInsensitive));
}

// Acts only once, so later shows keep the size and place the user left. placed_ is set before the
// screen checks, so a run that finds no screen is not retried.
void HelpWindow::Place() {
    if (placed_) return;
    placed_ = true;
    // anchor_ is a QPointer, so it reads null once the anchor is deleted, and the primary screen
    // is used instead.
    QScreen *screen = anchor_ ? anchor_->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Room for a window manager's frame, which is not known before the first show.
    const QMargins frame(8, 32, 8, 8);
    // Clamps the window to the room left after the frame estimate. On a 640x480 area the room is
    // 624x440, so the 760x520 start becomes 624x440, and boundedTo makes the room win over
    // minimumSizeHint.
    const QSize room = area.marginsRemoved(frame).size();
    const QSize size(std::min(width(), room.width()), std::min(height(), room.height()));
    resize(size.expandedTo(minimumSizeHint()).boundedTo(room));
    // The estimated size of the window including its frame, used only to place it.
    const QSize outer = this->size().grownBy(frame);
    QPoint centre = anchor_ ? anchor_->window()->frameGeometry().center() : area.center();
    QRect placed(QPoint(0, 0), outer);
    placed.moveCenter(centre);
    // The std::max keeps the upper bound no lower than the lower one, as std::clamp needs, when
    // the window is wider than the area. For example, with area x 0 to 1365 and an outer width of
    // 776, the left edge is clamped to 0 through 590.
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    move(placed.topLeft());
}

// file_ is kept for ShowSearch and CurrentFile. Only "tarvish" contexts are mapped to their own
// pages: context 30 loads print.html#30, while 26 has no entry and loads tarvish.html#26.
void HelpWindow::ShowTopic(const QString &file, int context) {
    file_ = file;
    const QString own = file == QLatin1String("tarvish") ? HelpPageOf(context) : QString();
    QUrl url = PageUrl(own.isEmpty() ? file : own);
    // With a context of 0 or less there is no fragment, so the page opens at its top.
    if (context > 0) url.setFragment(QString::number(context));
    browser_->setSource(url);
    if (context > 0) browser_->scrollToAnchor(QString::number(context));
    // Placed before show() so the window first appears in its final place.
    Place();
    show();
    // Raising and activating bring a window that is already open back to the front.
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent *event) {
    // A window of its own, closed with Escape as a dialog is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Every other key goes to the base handler.
    QWidget::keyPressEvent(event);
}

void HelpWindow::ShowSearch() {
    // An empty file_ means no page has been shown yet, so the contents page is loaded first and
    // the browser is not blank.
    if (file_.isEmpty()) ShowTopic(QStringLiteral("tarvish"), 0);
    // Clearing a non-empty key emits textChanged, so FilterTopics shows every item again.
    search_->clear();
    Place();
    show();
    raise();
    activateWindow();
    // Focus is set last, after the window has been activated.
    search_->setFocus();
}
