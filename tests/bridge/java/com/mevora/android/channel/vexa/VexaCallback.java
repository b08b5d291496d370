// A stand-in for the channel SDK's callback object: it records its construction and its calls.
package com.mevora.android.channel.vexa;

import stagehand.bridgetest.CallRecord;

public class VexaCallback {
    public VexaCallback() { CallRecord.record("new VexaCallback"); }

    public void setVexaObjName(String name) { CallRecord.record("setVexaObjName " + name); }
    public void initPlatform(String json) { CallRecord.record("initPlatform " + json); }
}
