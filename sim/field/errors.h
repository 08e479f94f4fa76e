#pragma once

#include <QString>

#include <exception>

// Every failure the program reports to the user is one of these. The message
// is the German text shown in the error box, without the final full stop that
// the error display may add.
class CellwrightError : public std::exception
{
public:
    explicit CellwrightError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a whole number in the accepted notation.
class ConversionError : public CellwrightError
{
public:
    using CellwrightError::CellwrightError;
};

// A floating-point division whose divisor is zero.
class DivisionByZeroError : public CellwrightError
{
public:
    using CellwrightError::CellwrightError;
};

// A failed file operation; the message is already the user's German text.
class FileError : public CellwrightError
{
public:
    using CellwrightError::CellwrightError;
};
