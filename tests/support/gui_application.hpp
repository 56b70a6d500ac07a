// Canvases and images need a QGuiApplication.  The tests make one on first
// use and keep it until the process ends, as a host would (the library never
// makes its own).
#pragma once

#include <QGuiApplication>
#include <QTemporaryDir>

// Leaves an application the program already has alone.
inline void MakeGuiApplication()
{
    static int argc = 1;
    static char name[] = "velm-test";
    static char *argv[] = {name, nullptr};
    // Qt wants a private runtime folder and complains on stderr without one.
    static QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}
