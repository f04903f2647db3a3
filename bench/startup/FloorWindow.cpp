// The floor for start-up: the least Qt Widgets program that shows a window
// with one line of text.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Vendrel floor"));
    label.setWindowTitle(QStringLiteral("Vendrel floor"));
    label.show();
    return QApplication::exec();
}
