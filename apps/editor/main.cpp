// velm-editor [FILE...]: the desktop editor.
#include <QApplication>
#include <QMessageBox>

#include "apps/editor/main_window.hpp"
#include "apps/editor/startup.hpp"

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
        for (const QString &path : QApplication::arguments().mid(1)) window.openFile(path);
        result = QApplication::exec();
    }
    editor::stop_library();
    return result;
}
