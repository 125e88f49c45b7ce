// Portwise_TL770MX: writes the USB IrDA adaptor's set-up bytes over its serial port.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portwise_TL770MX"));
    QWidget window;
    window.setObjectName(QStringLiteral("Frm_Portwise"));
    window.setWindowTitle(QStringLiteral("Communication Setting for QVX-TL770MX"));
    window.show();
    return app.exec();
}
