// What the GUI tests share: a per-user folder of their own with the
// delivered data files, quiet message boxes, and a started main window.
#pragma once

#include "app/app_context.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "app/main_window.h"
#include "persist/options_file.h"
#include "printing/file_name_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace fixture {

inline QString SamplePath() { return QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre"); }

// A fresh per-user folder holding the delivered INI and timeline files.
class UserFolder {
public:
    UserFolder() {
        const QString data = QStringLiteral(TARVISH_DATA_DIR);
        QFile::copy(data + QStringLiteral("/TARVISH.INI"), dir.filePath(QStringLiteral("TARVISH.INI")));
        QFile::copy(data + QStringLiteral("/TIMELINE.TML"), dir.filePath(QStringLiteral("TIMELINE.TML")));
        qputenv("TARVISH_HOME", dir.path().toLocal8Bit());
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    // An options file as a previous run left it, with an optional startup file.
    void WriteOptions(const std::string &startupFile = {}) const {
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;  // as a previous run wrote it
        options.tree.startupFile = startupFile;
        WriteOptionsFile(options);
    }
    void WriteOptionsFile(const ProgramOptions &options) const {
        ::WriteOptions(Path(QStringLiteral("TARVISH.OPT")).toStdString(), options);
    }
    QTemporaryDir dir;
};

// A shown main window whose first paint has been handled.
struct Started {
    explicit Started(const QStringList &arguments = {}) {
        window = std::make_unique<MainWindow>(app, arguments);
        window->resize(900, 600);
        window->show();
        started = QTest::qWaitForWindowExposed(window.get());
        QTRY_VERIFY_WITH_TIMEOUT(!window->FirstPaintPending(), 10000);
    }
    AppContext app;
    std::unique_ptr<MainWindow> window;
    bool started = false;
};

inline void QuietBoxes() {
    MessageBoxSeam::Reset();
    MessageBoxSeam::SetQuiet(true);
    ClearDialogActions();
    ClearNextFileNames();
}

inline bool WasShown(const std::vector<MessageBoxSeam::Shown> &shown, const QString &text) {
    for (const auto &box : shown)
        if (box.text == text) return true;
    return false;
}

}  // namespace fixture
