// The calls the stand-in SDK received, in order, for the tests to read back.
package stagehand.bridgetest;

import java.util.ArrayList;
import java.util.List;

public final class CallRecord {
    private static final List<String> calls = new ArrayList<>();

    private CallRecord() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    // Every call recorded since the last drain, one a line; the record starts empty again.
    public static synchronized String drain() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }
}
