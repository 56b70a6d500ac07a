// velm-editor [--demo] [FILE...]: the desktop editor; --demo opens the
// built-in demo sound.
#include <QApplication>

#include "apps/editor/main_window.hpp"
#include "apps/editor/startup.hpp"
#include "apps/velm/demo_sound.hpp"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velm-editor"));
    editor::start_library();
    int result = 0;
    {
        editor::MainWindow window;
        window.show();
        window.offerRecovery();
        for (const QString &argument : QApplication::arguments().mid(1)) {
            if (argument != QStringLiteral("--demo")) window.openFile(argument);
            else if (VELMAUDIO demo = velmtool::open_demo_sound()) window.addDocument(demo);
        }
        result = QApplication::exec();
    }
    editor::stop_library();
    return result;
}
