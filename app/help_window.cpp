#include "app/help_window.h"

#include "app/pictures.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QUrl PageUrl(const QString &file) { return QUrl(QStringLiteral("qrc:/help/%1.html").arg(file)); }

}  // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Tarvish Help"));
    EnsureResources();
    auto *splitter = new QSplitter(this);
    auto *side = new QWidget(splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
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
    browser_->setOpenExternalLinks(false);
    splitter->addWidget(side);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(760, 520);
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::FilterTopics);
    connect(topics_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        browser_->setSource(item->data(Qt::UserRole).toUrl());
    });
    connect(topics_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        browser_->setSource(item->data(Qt::UserRole).toUrl());
    });
    LoadTopics();
}

void HelpWindow::LoadTopics() {
    // Every heading with an anchor is a topic.
    static const QRegularExpression heading(
        QStringLiteral("<h[23]><a (?:name|id)=\"([^\"]+)\">([^<]+)</a></h[23]>"));
    for (const QString &file : {QStringLiteral("tarvish"), QStringLiteral("catalog")}) {
        QFile page(QStringLiteral(":/help/%1.html").arg(file));
        if (!page.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(page.readAll());
        for (auto it = heading.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            auto *item = new QListWidgetItem(m.captured(2), topics_);
            QUrl url = PageUrl(file);
            url.setFragment(m.captured(1));
            item->setData(Qt::UserRole, url);
        }
    }
}

void HelpWindow::FilterTopics(const QString &key) {
    for (int i = 0; i < topics_->count(); ++i)
        topics_->item(i)->setHidden(!topics_->item(i)->text().contains(key, Qt::CaseInsensitive));
}

void HelpWindow::ShowTopic(const QString &file, int context) {
    file_ = file;
    QUrl url = PageUrl(file);
    if (context > 0) url.setFragment(QString::number(context));
    browser_->setSource(url);
    if (context > 0) browser_->scrollToAnchor(QString::number(context));
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent *event) {
    // A window of its own, closed with Escape as a dialog is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::ShowSearch() {
    if (file_.isEmpty()) ShowTopic(QStringLiteral("tarvish"), 0);
    search_->clear();
    show();
    raise();
    activateWindow();
    search_->setFocus();
}
