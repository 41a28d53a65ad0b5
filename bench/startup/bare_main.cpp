// The plain Qt program the start-up benchmark compares the program with: one
// empty main window with a menu bar of four entries, ended by closing it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Menu Principal"));
    window.menuBar()->addMenu(QStringLiteral("&Produtos"));
    window.menuBar()->addMenu(QStringLiteral("&Funcionários"));
    window.menuBar()->addMenu(QStringLiteral("Clientes"));
    window.menuBar()->addAction(QStringLiteral("&Sair"));
    window.resize(334, 18 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
