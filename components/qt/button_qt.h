#pragma once

#include <QPushButton>

namespace qt {

/// A push button with a caption. A hidden button takes no clicks and no keys, even
/// from events sent to it directly.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget *parent, const QString &caption);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

protected:
    bool event(QEvent *event) override;
};

} // namespace qt
