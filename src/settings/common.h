// The settings every object has, and the handlers of the control types.
#pragma once
#include "objects/handler.h"

namespace kiv {

// -1 when the word is a common word (it was read or written), 0 when not.
int CommonSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

// The handlers of the control types: their own words, then the common words,
// then 438.
int ButtonSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int TextBoxSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int PictureSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ListSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ScrollSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int CheckSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ImageSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int TimerSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int LabelSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int FrameSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ShapeSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int DirSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int DriveSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ExTextSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
// the rich controls
int ToolbarSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ProgressSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int StatusBarSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int ListViewSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int TreeViewSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int SliderSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int TabStripSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int GridSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int BrowserSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

// A type handler's fall-through: its own words before or after the common
// words, then 438.
int OwnWordsFirst(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);
int CommonWordsFirst(SettingRows rows, int mode, KivObject* obj, SettingRequest& req, SettingReply& reply);

}  // namespace kiv
