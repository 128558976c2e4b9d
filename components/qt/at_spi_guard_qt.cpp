#include "at_spi_guard_qt.h"

#include <QAccessible>
#include <QVariant>

#ifdef BEWEGUNGEN_AT_SPI_GUARD

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

/// One action as Action.GetActions lists it: name, description, key binding.
struct ActionDescription {
    QString name;
    QString description;
    QString keyBinding;
};
Q_DECLARE_METATYPE(ActionDescription)

QDBusArgument &operator<<(QDBusArgument &argument, const ActionDescription &action)
{
    argument.beginStructure();
    argument << action.name << action.description << action.keyBinding;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ActionDescription &action)
{
    argument.beginStructure();
    argument >> action.name >> action.description >> action.keyBinding;
    argument.endStructure();
    return argument;
}

/// A reference to an object of the tree as AT-SPI gives it: the bus name of its application and
/// its path.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(ObjectReference)

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

namespace {

// Where Qt's bridge answers for the objects of the tree (the application is ".../root"),
// and the name of its connection to the accessibility bus.
const QString accessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString bridgeConnection = QStringLiteral("a11y");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString valueInterface = QStringLiteral("org.a11y.atspi.Value");
// The path AT-SPI gives for "no object".
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");
// A Get of one property is answered within the program; a reply that takes longer than this
// never comes.
constexpr int getTimeoutMs = 1000;

struct Property {
    QString interface;
    QString name;
};

/// The properties that the interfaces in an introspection text declare.
std::vector<Property> declaredProperties(const QString &introspection)
{
    std::vector<Property> properties;
    // The bridge gives the interfaces one after another, without the enclosing node.
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString interface;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("interface"))
            interface = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("property"))
            properties.push_back(
                { interface, xml.attributes().value(QLatin1String("name")).toString() });
    }
    return properties;
}

/// The number of arguments each method of an interface takes, as an introspection text
/// declares them; empty if the text does not declare the interface.
QHash<QString, int> declaredMethods(const QString &introspection, const QString &interface)
{
    QHash<QString, int> methods;
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    QString current;
    QString method;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("method"))
            method.clear();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("interface")) {
            current = attributes.value(QLatin1String("name")).toString();
        } else if (current == interface && xml.name() == QLatin1String("method")) {
            method = attributes.value(QLatin1String("name")).toString();
            methods.insert(method, 0);
        } else if (!method.isEmpty() && xml.name() == QLatin1String("arg")
            && attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
            ++methods[method];
        }
    }
    return methods;
}

/// The object of the tree at a path of the bridge, if it is one of a control.
QAccessibleInterface *interfaceAt(const QString &path)
{
    // ".../accessible/<id>"; ".../accessible/root" is the application.
    if (!path.startsWith(accessiblePath + QLatin1Char('/')))
        return nullptr;
    if (path == accessiblePath + QStringLiteral("/root"))
        return QAccessible::queryAccessibleInterface(qApp);
    bool isNumber = false;
    const QAccessible::Id id = path.mid(accessiblePath.size() + 1).toUInt(&isNumber);
    return isNumber ? QAccessible::accessibleInterface(id) : nullptr;
}

/// Whether a user could use the object in the window as it is: shown and enabled.
bool usable(const QAccessibleInterface *object)
{
    if (object == nullptr || !object->isValid())
        return true; // the bridge answers for what it does not know
    const QAccessible::State state = object->state();
    return !state.invisible && !state.disabled;
}

/// The methods of the Text interface that take character offsets or a selection's number,
/// and where in their arguments these are: a client may pass any number, and the bridge
/// loops from the first offset to the last one given (2^31 - 1 froze the program for good).
struct TextArguments {
    const char *method;
    int firstOffset; // the first of the offsets, -1 if none
    int lastOffset; // the last of them (the same as the first for a single offset)
    int selection; // the selection's number, -1 if none
};

constexpr TextArguments textArguments[] = {
    { "GetText", 0, 1, -1 },
    { "GetTextAtOffset", 0, 0, -1 },
    { "GetTextBeforeOffset", 0, 0, -1 },
    { "GetTextAfterOffset", 0, 0, -1 },
    { "GetStringAtOffset", 0, 0, -1 },
    { "GetCharacterAtOffset", 0, 0, -1 },
    { "GetCharacterExtents", 0, 0, -1 },
    { "GetAttributes", 0, 0, -1 },
    { "GetAttributeRun", 0, 0, -1 },
    { "GetAttributeValue", 0, 0, -1 },
    { "GetRangeExtents", 0, 1, -1 },
    { "AddSelection", 0, 1, -1 },
    { "SetSelection", 1, 2, 0 },
    { "GetSelection", -1, -1, 0 },
    { "RemoveSelection", -1, -1, 0 },
    { "SetCaretOffset", 0, 0, -1 },
    { "ScrollSubstringTo", 0, 1, -1 },
    { "ScrollSubstringToPoint", 0, 1, -1 },
};

const TextArguments *textArgumentsOf(const QString &method)
{
    for (const TextArguments &each : textArguments) {
        if (method == QLatin1String(each.method))
            return &each;
    }
    return nullptr;
}

/// An offset into a text of `count` characters, within 0 .. count. A negative end of a range
/// means the end of the text, as AT-SPI has it; any other negative offset is the start.
int boundedOffset(qint64 offset, int count, bool endOfRange)
{
    if (offset < 0)
        return endOfRange ? count : 0;
    return int(std::min<qint64>(offset, count));
}

bool declaresInterface(const QString &introspection, const QString &interface)
{
    QXmlStreamReader xml(QStringLiteral("<node>") + introspection + QStringLiteral("</node>"));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("interface")
            && xml.attributes().value(QLatin1String("name")) == interface)
            return true;
    }
    return false;
}

class AtSpiGuard : public QDBusVirtualObject, public QAccessible::ActivationObserver {
public:
    explicit AtSpiGuard(QObject *parent) : QDBusVirtualObject(parent)
    {
        qDBusRegisterMetaType<ActionDescription>();
        qDBusRegisterMetaType<QList<ActionDescription>>();
        qDBusRegisterMetaType<ObjectReference>();
        QAccessible::installActivationObserver(this);
    }
    ~AtSpiGuard() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool) override
    {
        // The bridge turns accessibility on first and puts its handler on the bus right after,
        // in the same turn of the event loop.
        QMetaObject::invokeMethod(this, &AtSpiGuard::stepInFront, Qt::QueuedConnection);
    }

    /// Takes the bridge's place on the accessibility bus, if the bridge is there.
    void stepInFront()
    {
        QDBusConnection bus(bridgeConnection);
        if (!bus.isConnected())
            return;
        auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(accessiblePath));
        if (bridge == nullptr || bridge == this)
            return;
        bus.unregisterObject(accessiblePath);
        if (!bus.registerVirtualObject(accessiblePath, this, QDBusConnection::SubPath)) {
            // Better unguarded than not readable at all.
            bus.registerVirtualObject(accessiblePath, bridge, QDBusConnection::SubPath);
            return;
        }
        m_bridge = bridge;
    }

    QString introspect(const QString &path) const override
    {
        return m_bridge ? m_bridge->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (!m_bridge)
            return false;
        if (message.interface() != propertiesInterface) {
            // The bridge reads the arguments a method declares without counting them.
            const int declared = argumentCount(message);
            if (message.arguments().size() < declared) {
                connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                    QStringLiteral("%1.%2 takes %3 arguments")
                        .arg(message.interface(), message.member())
                        .arg(declared)));
                return true;
            }
            if (refuseUnusable(message, connection) || answerOutOfBounds(message, connection))
                return true;
            if (message.interface() == textInterface)
                return answerText(message, connection);
            return m_bridge->handleMessage(message, connection);
        }

        const QString member = message.member();
        const QString signature = message.signature();
        if ((member == QLatin1String("Get") && signature == QLatin1String("ss"))
            || (member == QLatin1String("Set") && signature == QLatin1String("ssv")))
            return refuseUnusable(message, connection)
                || m_bridge->handleMessage(message, connection);
        if (member == QLatin1String("GetAll") && signature == QLatin1String("s")) {
            // Answered from the event loop, where the Gets it asks of the bridge are calls like
            // any other of the program's own.
            QTimer::singleShot(
                0, this, [this, message, connection] { answerGetAll(message, connection); });
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::InvalidArgs,
            QStringLiteral("%1.%2 does not take the arguments (%3)")
                .arg(propertiesInterface, member, signature)));
        return true;
    }

private:
    /// A hidden or disabled control does nothing for a reader, as it does nothing for the
    /// mouse and the keyboard: it offers no action, an action asked of it all the same is
    /// refused with false, and its value cannot be set. Answers and returns true for such a
    /// call.
    static bool refuseUnusable(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString interface = message.interface();
        const QString member = message.member();
        const bool isSet = (interface == propertiesInterface && member == QLatin1String("Set"))
            || (interface == valueInterface && member == QLatin1String("SetCurrentValue"));
        const bool isActionCount = interface == propertiesInterface
            && member == QLatin1String("Get") && message.arguments().size() == 2
            && message.arguments().at(0).toString() == actionInterface
            && message.arguments().at(1).toString() == QLatin1String("NActions");
        if (interface != actionInterface && !isSet && !isActionCount)
            return false;
        if (usable(interfaceAt(message.path())))
            return false;
        if (isSet) {
            connection.send(message.createErrorReply(QDBusError::AccessDenied,
                QStringLiteral("%1 is hidden or disabled").arg(message.path())));
        } else if (isActionCount) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(0))));
        } else if (member == QLatin1String("DoAction")) {
            connection.send(message.createReply(false));
        } else if (member == QLatin1String("GetActions")) {
            connection.send(message.createReply(QVariant::fromValue(QList<ActionDescription>())));
        } else {
            connection.send(message.createErrorReply(
                QDBusError::InvalidArgs, QStringLiteral("%1 has no actions").arg(message.path())));
        }
        return true;
    }

    /// Calls the bridge cannot answer safely, answered here at once: a child's index past the
    /// children (a scroll area's children come and go with its scroll bars, and the bridge
    /// hands Qt an object read past the end of the list: the program died), Value's
    /// SetCurrentValue (the bridge dies on it), a change of an
    /// object's place or size (the window keeps its size; a reader has no business changing
    /// it), and the keyboard asked for by an object that cannot take it. Returns true if it
    /// answered.
    static bool answerOutOfBounds(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == accessibleInterface && member == QLatin1String("GetChildAtIndex")) {
            QAccessibleInterface *object = interfaceAt(message.path());
            if (object == nullptr || !object->isValid())
                return false; // the bridge says it does not know the object
            const qint64 index = message.arguments().at(0).toLongLong();
            if (index >= 0 && index < object->childCount())
                return false;
            connection.send(message.createReply(QVariant::fromValue(
                ObjectReference { connection.baseService(), QDBusObjectPath(nullPath) })));
            return true;
        }
        if (interface == valueInterface && member == QLatin1String("SetCurrentValue")) {
            // Qt's bridge ends the program on this method, whatever the value; the value goes
            // where Properties.Set puts it, and the object bounds it to its range.
            QAccessibleInterface *object = interfaceAt(message.path());
            QAccessibleValueInterface *value
                = object != nullptr && object->isValid() ? object->valueInterface() : nullptr;
            if (value == nullptr) {
                connection.send(message.createErrorReply(QDBusError::UnknownInterface,
                    QStringLiteral("%1 has no value").arg(message.path())));
                return true;
            }
            value->setCurrentValue(message.arguments().at(0));
            connection.send(message.createReply());
            return true;
        }
        if (interface != componentInterface)
            return false;
        if (member == QLatin1String("SetExtents") || member == QLatin1String("SetPosition")
            || member == QLatin1String("SetSize")) {
            connection.send(message.createReply(false));
            return true;
        }
        if (member == QLatin1String("GrabFocus") && !takesFocus(interfaceAt(message.path()))) {
            connection.send(message.createReply(false));
            return true;
        }
        return false;
    }

    /// Whether an object may have the keyboard as the keyboard and the mouse would give it:
    /// a window, or a control that takes focus and is shown and enabled.
    static bool takesFocus(QAccessibleInterface *object)
    {
        if (object == nullptr || !object->isValid())
            return true; // the bridge answers for what it does not know
        const QAccessible::Role role = object->role();
        if (role == QAccessible::Window || role == QAccessible::Dialog
            || role == QAccessible::Application)
            return true;
        const QAccessible::State state = object->state();
        return state.focusable && !state.invisible && !state.disabled;
    }

    /// A call of the Text interface with its offsets within the text and its selection's
    /// number one of the selections; a number past them is an error. Returns true (it is
    /// answered here or by the bridge).
    bool answerText(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const TextArguments *bounds = textArgumentsOf(message.member());
        QAccessibleInterface *object = interfaceAt(message.path());
        QAccessibleTextInterface *text
            = object != nullptr && object->isValid() ? object->textInterface() : nullptr;
        if (bounds == nullptr || text == nullptr)
            return m_bridge->handleMessage(message, connection);
        QList<QVariant> arguments = message.arguments();
        if (bounds->selection >= 0) {
            const qint64 selection = arguments.at(bounds->selection).toLongLong();
            if (selection < 0 || selection >= text->selectionCount()) {
                connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                    QStringLiteral("%1 has no selection %2").arg(message.path()).arg(selection)));
                return true;
            }
        }
        if (bounds->firstOffset >= 0) {
            const int count = text->characterCount();
            for (int at = bounds->firstOffset; at <= bounds->lastOffset; ++at) {
                const bool end = at == bounds->lastOffset && at != bounds->firstOffset;
                arguments[at] = boundedOffset(arguments.at(at).toLongLong(), count, end);
            }
        }
        QDBusMessage bounded = message;
        bounded.setArguments(arguments);
        return m_bridge->handleMessage(bounded, connection);
    }

    /// How many arguments the bridge declares for the method called, 0 if it declares none.
    int argumentCount(const QDBusMessage &message)
    {
        // An interface's methods are the same on every object that has it.
        auto methods = m_methods.constFind(message.interface());
        if (methods == m_methods.constEnd()) {
            const QString introspection = m_bridge->introspect(message.path());
            if (!declaresInterface(introspection, message.interface()))
                return 0;
            methods = m_methods.insert(
                message.interface(), declaredMethods(introspection, message.interface()));
        }
        return methods->value(message.member(), 0);
    }

    void answerGetAll(const QDBusMessage &message, QDBusConnection connection) const
    {
        if (!m_bridge)
            return;
        const QString wanted = message.arguments().at(0).toString();
        const QString introspection = m_bridge->introspect(message.path());
        if (!wanted.isEmpty() && !declaresInterface(introspection, wanted)) {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface,
                QStringLiteral("No interface %1 at %2").arg(wanted, message.path())));
            return;
        }
        QVariantMap values;
        for (const Property &property : declaredProperties(introspection)) {
            if (!wanted.isEmpty() && property.interface != wanted)
                continue;
            QDBusMessage get = QDBusMessage::createMethodCall(connection.baseService(),
                message.path(), propertiesInterface, QStringLiteral("Get"));
            get << property.interface << property.name;
            // A call to the program itself is answered at once, within this call.
            const QDBusMessage reply = connection.call(get, QDBus::Block, getTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
                values.insert(
                    property.name, reply.arguments().at(0).value<QDBusVariant>().variant());
            else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
                || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
                break; // the bridge cannot be asked from here; no use waiting again
        }
        connection.send(message.createReply(QVariant(values)));
    }

    QPointer<QDBusVirtualObject> m_bridge;
    QHash<QString, QHash<QString, int>> m_methods;
};

/// Qt's bridge sends a name or description change with the object itself where the new
/// text belongs; Orca fails on that and says nothing. The change goes out here as AT-SPI
/// defines it instead, with the new text, and Qt's own is dropped; every other event takes
/// its usual way to the bridge.
void sendWellFormed(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    // A control that says its new value in its name: the name change says it once.
    if (type == QAccessible::ValueChanged && event->object() != nullptr
        && event->object()->property(valueSpokenByNameProperty).toBool())
        return;
    if (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) {
        QDBusConnection bus(bridgeConnection);
        QAccessibleInterface *object = event->accessibleInterface();
        if (bus.isConnected() && object != nullptr && object->isValid()) {
            const bool name = type == QAccessible::NameChanged;
            const QString path = object->object() == qApp ? accessiblePath + QStringLiteral("/root")
                                                          : accessiblePath + QLatin1Char('/')
                    + QString::number(QAccessible::uniqueId(object));
            QDBusMessage signal = QDBusMessage::createSignal(path,
                QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
            signal << (name ? QStringLiteral("accessible-name")
                            : QStringLiteral("accessible-description"))
                   << 0 << 0
                   << QVariant::fromValue(QDBusVariant(
                          object->text(name ? QAccessible::Name : QAccessible::Description)))
                   << QVariant(QVariantMap());
            bus.send(signal);
            return;
        }
    }
    // To the bridge, as if this handler were not there.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

} // namespace

void installAtSpiGuard()
{
    static QPointer<AtSpiGuard> guard;
    if (guard || QCoreApplication::instance() == nullptr)
        return;
    guard = new AtSpiGuard(QCoreApplication::instance());
    QAccessible::installUpdateHandler(&sendWellFormed);
    // The bridge may be on the bus already.
    QMetaObject::invokeMethod(guard, &AtSpiGuard::stepInFront, Qt::QueuedConnection);
}

#else

void installAtSpiGuard() { }

#endif
