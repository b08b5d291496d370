// A class the bridge cannot construct without arguments.
package stagehand.bridgetest;

public class NoDefaultConstructor {
    public NoDefaultConstructor(int value) {}
}
