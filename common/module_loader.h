// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modules (a Qt plugin each: tesvali_profile, tesvali_print) are found, checked and
// loaded here, once per run, when a part of theirs is first used or, for a part that must answer
// at once, in the background after a window's first paint. A module that is missing or damaged
// costs only its own part: every check is made before the loader maps the file, and the user is
// told what is wrong with which file.
//
// A copy built here takes its modules from its build's modules/ folder alone (the build writes
// tesvali-build-tree beside each program, with the way there); an installed copy only from its
// library folder. No build path is written into a program.
#include <QObject>
#include <QString>

#include <functional>
#include <future>

class QPluginLoader;
class QThread;
class QWidget;

class ModuleLoader {
public:
    // fileName: the module's file ("tesvali_print.so"); part: what it is to the user, before its
    // name in the notices ("印刷部品"); iid: the interface with its version; seam: the digest of
    // the headers the seam passes through (generated/modules/<module>_seam.h).
    // Made once per module and never destroyed: a load still running at exit finds it whole,
    // and the loader it holds, kept so that the module stays mapped, stays reachable to the end.
    ModuleLoader(const char* fileName, const char* part, const char* iid, const char* seam);
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Starts the load on a thread of its own once window has shown its first frame, unless a load
    // has started already. Each caller asks until one of its windows has painted. When the load
    // that this call started has finished, ready gets the plugin object on the UI thread, in an
    // event of its own (while window lives); a module that cannot be had calls nothing.
    void PreloadAfterFirstPaint(QWidget* window, std::function<void(QObject*)> ready = {});

    // The module's plugin object, cast to its interface; loads the module on the first call (or
    // waits for a preload). Null when it cannot be had; notice then says why, in the words the
    // user is told: "<part> (<module>) が見つかりません。" or "... を読み込めません。", a line
    // break "\r", the file and the reason.
    template <class Interface> Interface* Get(QString* notice)
    {
        Interface* module = qobject_cast<Interface*>(Instance(notice));
        if (!module && notice->isEmpty())
            *notice = Refused();
        return module;
    }

private:
    struct Load {
        QPluginLoader* loader = nullptr; // loaded; kept for the run, so the module stays mapped
        bool found = false;
        QString reason;
    };
    Load LoadNow(const QString& directory, QThread* uiThread) const;
    void Start(std::launch where);
    QObject* Instance(QString* notice);
    QString Refused() const; // the plugin object is not of the interface
    QString Notice(bool found, const QString& reason) const;

    const char* fileName_;
    const char* part_;
    const char* iid_;
    const char* seam_;
    std::shared_future<Load> loading_;
};
