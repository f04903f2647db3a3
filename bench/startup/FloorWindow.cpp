// The floor for start-up: the least Qt Widgets program that shows a window
// with one line of text in it, as large as the window it is compared with.
// The label is a control inside the window, as every text of a real window
// is: like them, it is measured (and so the fonts are read) before the window
// is shown.
//   vendrel_floor_window [WIDTH HEIGHT]

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vendrel floor"));
    QLabel label(QStringLiteral("Vendrel floor"), &window);
    label.move(8, 8);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3) {
        window.setFixedSize(arguments[1].toInt(), arguments[2].toInt());
    }
    window.show();
    return QApplication::exec();
}
