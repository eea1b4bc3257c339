// ServerAdaptors.h - the D-Bus faces of a Server (internal): the factory at "/" that
// creates objects, and one adaptor per exported object that runs its members.
#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QVariantList>

namespace automation {

class Server;

class FactoryAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavolent.Automation.Factory")
public:
    explicit FactoryAdaptor(Server *server);
public slots:
    QDBusObjectPath CreateObject(const QString &progId);

private:
    Server *m_server;
};

class ObjectAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavolent.Automation.Object")
public:
    ObjectAdaptor(Server *server, QString path);
public slots:
    QDBusVariant Invoke(const QString &member, int kind, const QVariantList &args);
    void Release();

private:
    Server *m_server;
    QString m_path;
};

} // namespace automation
