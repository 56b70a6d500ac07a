// The example editor as a program: velm_qt_shell FILE.
#include <QApplication>

#include "shell.hpp"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // With no file argument, the program exits with 2 before playback is set up.
    if (argc < 2) return 2;
    VELMPLAY_Initialize();
    int result = 1;
    {
        Shell shell(QString::fromLocal8Bit(argv[1]));
        if (shell.document()) {
            shell.show();
            result = app.exec();
        }
    }
    VELMPLAY_Finalize();
    return result;
}
