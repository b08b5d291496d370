// Ids of the messages that a service sends back or pushes to its clients; the numbers overlap
// with the request ids, the direction of travel tells them apart.
#pragma once

#include <cstdint>

namespace Net::ServiceImpl {

enum class ResponseMessageId : uint16_t {
    US_DebugQuery = 0,
    UIS_WebMessage = 1,
    UGS_SearchAvailableGate = 2,
    UGS_RoomPlayerDisconnect = 3,
    RS_ClientConnected = 4,
    GS_ClientConnected = 5,
    GS_EnterGate = 6,
    GS_RoomList = 7,
    GS_CreateRoom = 8,
    GS_UpdateRoom = 9,
    GS_JoinRoom = 10,
    GS_LeaveRoom = 11,
    GS_LaunchGame = 12,
    GS_LaunchRoomInstance = 13,
    GS_ErrorCode = 14,
    RS_EnterRoom = 15,
    RS_SyncKeyframes = 16,
    RS_PlayerReady = 17,
    RS_InitPlayer = 18,
    RS_InitSelfPlayer = 19,
    RS_AllUserState = 20,
    RS_HistoryKeyframes = 21,
};

} // namespace Net::ServiceImpl
