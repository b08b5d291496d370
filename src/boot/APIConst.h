// The function ids, message categories, age classes, request codes, results and JSON keys of the
// channel SDK's interface.
#pragma once

#include <cstdint>

namespace MVSDKIOS::ChannelAPI {

// Holds the numbers and JSON key names of the channel interface as compile-time constants, with no
// state or behaviour. The numeric groups overlap: 1 is FuncInit, CategoryMsgCntChg and kAgeAdult,
// so a value means something only together with the field it travels in. The integers have a fixed
// width of 32 bits.
struct APIConst {
    // function ids
    static constexpr std::int32_t FuncInit = 1;
    static constexpr std::int32_t FuncLogin = 2;
    static constexpr std::int32_t FuncLogout = 3;
    // The ids are not contiguous: 4, 6 to 9, 16 to 19, 28 and 29 have no constant here, so they
    // can't serve as indexes into a dense table or be looped over as a range.
    static constexpr std::int32_t FuncExit = 5;
    static constexpr std::int32_t FuncRealName = 10;
    static constexpr std::int32_t FuncBindAccount = 11;
    static constexpr std::int32_t FuncBindPhone = 12;
    static constexpr std::int32_t FuncCheckUpdate = 13;
    static constexpr std::int32_t FuncPrivacyPolicy = 14;
    static constexpr std::int32_t FuncRealNameState = 15;
    static constexpr std::int32_t FuncUserCenter = 20;
    static constexpr std::int32_t FuncAddiction = 21;
    static constexpr std::int32_t FuncCustomerService = 22;
    static constexpr std::int32_t FuncJoinQQGroup = 23;
    static constexpr std::int32_t FuncGetUserInfo = 24;
    static constexpr std::int32_t FuncNotifyServer = 25;
    static constexpr std::int32_t FuncNotifyRole = 26;
    static constexpr std::int32_t FuncPreOrderUser = 27;
    static constexpr std::int32_t FuncReportUserGameInfoData = 30;
    static constexpr std::int32_t FuncOpenBBS = 31;

    // message categories
    static constexpr std::int32_t CategoryMsgCntChg = 1;
    static constexpr std::int32_t CategoryOpen = 2;
    static constexpr std::int32_t CategoryClose = 3;

    // age classes
    static constexpr std::int32_t kAgeUnknown = 0;
    // Unknown is 0, so a zero-initialised age reads as unknown and not as an adult.
    static constexpr std::int32_t kAgeAdult = 1;
    static constexpr std::int32_t kAgeChildren = 2;

    // request codes
    static constexpr std::int32_t RC_RealName = 1018;
    static constexpr std::int32_t RC_Login = 1019;
    static constexpr std::int32_t RC_ReqPermissions = 1022;

    // results
    static constexpr std::int32_t ResultSuccess = 0;
    // Both outcomes other than success are negative and distinct, so a test for ResultFailed alone
    // lets a cancelled request through; compare with ResultSuccess to catch both.
    static constexpr std::int32_t ResultCancelled = -1;
    static constexpr std::int32_t ResultFailed = -2;

    // JSON keys
    static constexpr const char* kAccount = "account";
    // The keys are plain C strings: comparing two of them with == compares addresses, so one side
    // must be a std::string or the text must be compared.
    static constexpr const char* kRequest = "request";
    static constexpr const char* kResult = "result";
    static constexpr const char* kUserId = "userId";
    static constexpr const char* kChannel = "channel";
    // This key is written with an underscore, unlike userId or statusCode; the spelling is part of
    // the JSON and must stay.
    static constexpr const char* kSessionId = "session_id";
    static constexpr const char* kStatusCode = "statusCode";
    static constexpr const char* kMessage = "message";
    static constexpr const char* kCategory = "category";
    static constexpr const char* kCount = "count";
    static constexpr const char* kAge = "age";
    static constexpr const char* kAppId = "appId";
    static constexpr const char* kAppKey = "appKey";
    static constexpr const char* kCpName = "cpName";
    static constexpr const char* kCpId = "cpId";
    static constexpr const char* kPlayerData = "playerData";
    static constexpr const char* kRoleId = "roleId";
    static constexpr const char* kRoleName = "roleName";
    static constexpr const char* kRoleLevel = "roleLevel";
    static constexpr const char* kServerId = "serverId";
    static constexpr const char* kServerName = "serverName";
    static constexpr const char* kChapter = "chapter";
    static constexpr const char* kExt = "ext";
    static constexpr const char* kCombatValue = "combatValue";
    static constexpr const char* kPointValue = "pointValue";
};

} // namespace MVSDKIOS::ChannelAPI
