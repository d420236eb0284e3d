#pragma once

#include <QObject>
#include <QStringList>

// Clicks OK on every message box as soon as it is shown, inside the modal
// loop that shows it, and keeps the texts the boxes showed in their order.
class MessageBoxCloser : public QObject
{
    Q_OBJECT

public:
    MessageBoxCloser();
    ~MessageBoxCloser() override;

    qsizetype count() const { return m_texts.size(); }
    const QStringList &texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_texts;
};
