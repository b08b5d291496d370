// A stand-in for the channel SDK's singleton: it records every call and answers the two questions
// with fixed choices (login and logout are available; only the user centre accepts a call).
package com.mevora.android.channel;

import stagehand.bridgetest.CallRecord;

public class PlatformAPI {
    private static PlatformAPI instance;

    public static synchronized PlatformAPI getInstance() {
        CallRecord.record("getInstance");
        // widens the window in which two unguarded init calls would both get here
        try {
            Thread.sleep(20);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (instance == null) instance = new PlatformAPI();
        return instance;
    }

    public void login(String json) { CallRecord.record("login " + json); }
    public void logout(String json) { CallRecord.record("logout " + json); }
    public void onExit() { CallRecord.record("onExit"); }

    public boolean isFuncAvailable(int func) {
        CallRecord.record("isFuncAvailable " + func);
        return func == 2 || func == 3;
    }

    public boolean callFunction(int func, String json) {
        CallRecord.record("callFunction " + func + " " + json);
        return func == 20;
    }

    public void openAppPage(String key, String json, Object extra) {
        CallRecord.record("openAppPage " + key + " " + json + " " + (extra == null ? "null" : "not null"));
    }
}
