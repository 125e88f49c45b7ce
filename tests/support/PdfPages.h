#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The number of pages in a PDF file's bytes: its "/Type /Page" objects (not "/Pages").
inline int PdfPageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}
