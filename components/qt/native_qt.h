#pragma once

// How the Qt back end keeps its widgets behind the components of the face, and turns the
// face's small types into Qt's. For the back end and for tests that drive the widgets.
#include "component.h"
#include "keys.h"

#include <QFont>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

namespace qt {

inline NativeComponent *nativeOf(QObject *object)
{
    return reinterpret_cast<NativeComponent *>(object);
}

/// The Qt object behind a component of the face, as the type the back end made it.
template<typename T = QWidget>
T *native(const TComponent &component)
{
    return static_cast<T *>(reinterpret_cast<QObject *>(component.native()));
}

inline QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8(const QString &text)
{
    return text.toStdString();
}

QFont font(const Font &font);
QKeySequence keySequence(KeyCombination keys);
/// The face's key for a Qt key code; Key::Other for those the program does not name.
Key keyOf(int qtKey);

} // namespace qt
