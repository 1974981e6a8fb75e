#pragma once

#include <QString>

#include <stdexcept>

// The framework's exceptions that the program catches where work can go on.
class RuntimeException : public std::runtime_error
{
public:
    explicit RuntimeException(const QString& message)
        : std::runtime_error(message.toStdString())
        , Message(message)
    {
    }
    QString Message;
};

class NilObjectException : public RuntimeException
{
public:
    explicit NilObjectException(const QString& message = {})
        : RuntimeException(message)
    {
    }
};

class OutOfMemoryException : public RuntimeException
{
public:
    explicit OutOfMemoryException(const QString& message = {})
        : RuntimeException(message)
    {
    }
};

// An index outside a list, array or range.
class OutOfBoundsException : public RuntimeException
{
public:
    explicit OutOfBoundsException(const QString& message = {})
        : RuntimeException(message)
    {
    }
};
