#pragma once
#include <QIcon>
#include <QPixmap>

// The window's pictures, drawn rather than shipped as files: the maker's logo, the window icon
// and the small pictures beside the host settings.
namespace adaptor::pictures {

QPixmap logo();           // 255 x 50 pixels
QIcon windowIcon();
QPixmap baudRate();       // beside the bit rates
QPixmap handshakeLine();  // beside the DSR and CTS choices

}  // namespace adaptor::pictures
