#pragma once

#include "platform/soap/contract/Descriptors.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace soap {

struct ParamRegistration
{
    QString xmlName;
    QString ns;       // empty: the interface namespace (document style)
    QString itemName; // array items
    MemberFlags flags = None;
};

struct OperationRegistration
{
    const OperationInfo* info = nullptr;
    QString xmlName;
    QString soapAction; // own action; empty takes the interface's default
    bool hasMethodInfo = false;
    QString returnName;
    MemberFlags returnFlags = None;
    ParamRegistration result;
    std::vector<ParamRegistration> params;
};

struct HeaderRegistration
{
    enum class Use
    {
        All,
        Request,
        Response
    };
    const TypeInfo* type;
    QString xmlName;
    QString ns;
    bool required;
    Use use;
};

struct InterfaceRegistration
{
    const InterfaceInfo* info = nullptr;
    QString ns;
    QString encoding; // empty: "utf-8"
    QString defaultAction;
    InvokeOptions options = NoInvokeOptions;
    bool httpPort = false;                         // an HTTP GET/POST port of the service description
    std::vector<OperationRegistration> operations; // slot order
    std::vector<HeaderRegistration> headers;
    std::vector<const TypeInfo*> faults;
    QStringList rpcReturnNames;

    const OperationRegistration* operation(const QString& name) const;
    QString soapActionOf(const OperationRegistration& op) const;
    QString returnNameOf(std::size_t slot) const;
};

// The invokable-interface registry of one binding.
class InvokableRegistry
{
public:
    InterfaceRegistration& registerInterface(const InterfaceInfo& info, const QString& ns,
                                             const QString& encoding);
    void registerDefaultSoapAction(const InterfaceInfo& info, const QString& pattern);
    void registerInvokeOptions(const InterfaceInfo& info, InvokeOptions options);
    // The interface is an HTTP GET/POST port: its calls are refused.
    void markHttpPort(const InterfaceInfo& info);
    void registerMethodInfo(const InterfaceInfo& info, const char* operation, const QString& externalName,
                            const QString& returnName, MemberFlags returnFlags);
    void registerSoapAction(const InterfaceInfo& info, const char* operation, const QString& action);
    // A parameter, or the result under its return name.
    void registerParamInfo(const InterfaceInfo& info, const char* operation, const char* param,
                           const QString& externalName, const QString& ns, const QString& itemName,
                           MemberFlags flags);
    void registerReturnParamNames(const InterfaceInfo& info, const QString& semicolonList);
    void registerHeaderClass(const InterfaceInfo& info, const TypeInfo& type, const QString& xmlName,
                             const QString& ns, bool required, HeaderRegistration::Use use);
    void registerException(const InterfaceInfo& info, const TypeInfo& faultType);

    const InterfaceRegistration* find(const InterfaceInfo& info) const;
    // Namespace under which the class is registered as a header of any interface; empty when none.
    QString headerNamespace(const TypeInfo& type) const;

private:
    InterfaceRegistration& get(const InterfaceInfo& info);
    OperationRegistration& operation(const InterfaceInfo& info, const char* name);

    std::vector<std::unique_ptr<InterfaceRegistration>> m_interfaces;
};

} // namespace soap
