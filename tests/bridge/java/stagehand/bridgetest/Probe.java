// A class with one method per thing the bridge must get right: argument kinds, overloads,
// results, exceptions.
package stagehand.bridgetest;

public class Probe {
    private String last = "";

    public static Probe create() { return new Probe(); }
    public static Probe nothing() { return null; }
    public static int number() { return 3; }

    public void take(String text) { last = "String:" + text; }
    public void take(int number) { last = "int:" + number; }
    public void takeLong(long number) { last = "long:" + number; }
    public void takeObject(Object value) { last = "Object:" + value; }
    public void takeBoth(String text, Object extra) { last = "both:" + text + "," + (extra == null ? "null" : "set"); }
    public boolean isEven(int number) { return number % 2 == 0; }
    public boolean isEmpty(String text) { return text.isEmpty(); }
    public int length(String text) { last = "length:" + text.length(); return text.length(); }
    public void fail(String message) { throw new IllegalStateException(message); }

    @Override
    public String toString() { return last; }
}
