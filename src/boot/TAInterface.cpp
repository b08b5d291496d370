// The inert analytics bridge of this build.
#include "boot/TAInterface.h"

void TAInterface::Init() {}
void TAInterface::Report_Login(const std::string&) {}
void TAInterface::Report_Event(const std::string&) {}
void TAInterface::Set_SuperProperties(const std::string&) {}
void TAInterface::Set_userSet(const std::string&) {}
