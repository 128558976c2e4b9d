#include "at_spi_guard_qt.h"

#ifdef BEWEGUNGEN_AT_SPI_GUARD

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

namespace {

// Where Qt's bridge answers for the objects of the tree (the application is ".../root"),
// and the name of its connection to the accessibility bus.
const QString accessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString bridgeConnection = QStringLiteral("a11y");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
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
            return m_bridge->handleMessage(message, connection);
        }

        const QString member = message.member();
        const QString signature = message.signature();
        if ((member == QLatin1String("Get") && signature == QLatin1String("ss"))
            || (member == QLatin1String("Set") && signature == QLatin1String("ssv")))
            return m_bridge->handleMessage(message, connection);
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

} // namespace

void installAtSpiGuard()
{
    static QPointer<AtSpiGuard> guard;
    if (guard || QCoreApplication::instance() == nullptr)
        return;
    guard = new AtSpiGuard(QCoreApplication::instance());
    // The bridge may be on the bus already.
    QMetaObject::invokeMethod(guard, &AtSpiGuard::stepInFront, Qt::QueuedConnection);
}

#else

void installAtSpiGuard() { }

#endif
