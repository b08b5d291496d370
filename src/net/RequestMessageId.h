// Ids of the messages that a client sends to a service; an envelope carries one as uint16.
#pragma once

#include <cstdint>

namespace Net::ServiceImpl {

enum class RequestMessageId : uint16_t {
    ULS_LogMessage = 0,
    US_DebugQuery = 1,
    UIS_WebMessage = 2,
    UGS_SearchAvailableGate = 3,
    UGS_RoomPlayerDisconnect = 4,
    GS_EnterGate = 5,
    GS_RoomList = 6,
    GS_CreateRoom = 7,
    GS_UpdateRoom = 8,
    GS_JoinRoom = 9,
    GS_LeaveRoom = 10,
    GS_LaunchGame = 11,
    RS_EnterRoom = 12,
    RS_SyncClientKeyframes = 13,
    RS_InitPlayer = 14,
    RS_PlayerReady = 15,
    RS_HeartBeat = 16,
    RS_HistoryKeyframes = 17,
};

} // namespace Net::ServiceImpl
