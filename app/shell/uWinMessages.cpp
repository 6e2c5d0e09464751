/*
 * Wraps synchronous sends; SendMsgInfo and MsgInfoFromLParam are the two ends of one pointer
 * payload.
 */
#include "app/shell/uWinMessages.h"

int SendMsgInfo(sys::WindowHandle handle, quint32 message, const TMsgInfoEvent& event) {
  if (handle == 0) return 0;
  // A receiver that writes to the payload changes this copy, not the caller's event.
  TMsgInfoEvent copy = event;
  sys::SendMessage(handle, message, 0, reinterpret_cast<sys::LParam>(&copy));
  return 0;
}

int SendMsg(sys::WindowHandle handle, quint32 message) {
  if (handle == 0) return 0;
  sys::SendMessage(handle, message, 0, 0);
  return 0;
}

TMsgInfoEvent MsgInfoFromLParam(sys::LParam lParam) {
  if (lParam == 0) return TMsgInfoEvent{};
  // The cast is unchecked, so LParam must come from SendMsgInfo.
  return *reinterpret_cast<const TMsgInfoEvent*>(lParam);
}
