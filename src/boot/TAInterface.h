// The analytics SDK's interface. This build reports nothing: every call is accepted and dropped.
#pragma once

#include <string>

class TAInterface {
public:
    // Would start the analytics SDK.
    static void Init();
    // Would report a login of the account.
    static void Report_Login(const std::string& account_id);
    // Would report an event (JSON text).
    static void Report_Event(const std::string& eventjson);
    // Would set properties sent with every event (JSON text).
    static void Set_SuperProperties(const std::string& eventjson);
    // Would set user properties (JSON text).
    static void Set_userSet(const std::string& eventjson);
};
