#pragma once

#include <QString>

// The framework's declaration of a document type: a name and its extensions, separated by ";" and usually written
// with their leading "." (".jpg;.jpeg").
struct FileType
{
    QString Name;
    QString Extensions;
};
