// Sending envelopes over the reliable-UDP transport.
#include "lockstep/NetStreamUtil.h"

namespace Net {

using Engine::Transport::DeliveryMethod;

bool NetStreamUtil::Send(const Engine::Transport::PeerPtr& peer, const PtMessagePackage& package)
{
    if (!peer) return false;
    // a peer that is no longer connected refuses the bytes: that is a failed send too
    return peer->Send(PtMessagePackage::Write(package), 0, DeliveryMethod::ReliableInOrder);
}

bool NetStreamUtil::SendToAll(Engine::Transport::ReliableUdpTransport* manager, const PtMessagePackage& package)
{
    if (manager == nullptr) return false;
    manager->SendToAll(PtMessagePackage::Write(package), 0, DeliveryMethod::ReliableInOrder);
    return true;
}

bool NetStreamUtil::SendUnconnnectedRequest(Engine::Transport::ReliableUdpTransport* manager,
                                            const PtMessagePackage& package,
                                            const Engine::Transport::EndPoint& endPoint)
{
    if (manager == nullptr) return false;
    manager->SendUnconnectedMessage(PtMessagePackage::Write(package), endPoint);
    return true;
}

} // namespace Net
