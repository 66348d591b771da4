import { describe, expect, it, vi } from "vitest";
import { installFakeBackend } from "@/test/fakeBackend";
import { writeSetting } from "./writeSetting";

function controlledWrites() {
  const finish: Array<() => void> = [];
  const api = installFakeBackend({
    SetSetting: vi.fn(() => new Promise<null>((resolve) => finish.push(() => resolve(null)))),
  });
  return { calls: () => vi.mocked(api.SetSetting).mock.calls, finish };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("writeSetting", () => {
  it("sends every value at once, without waiting on earlier writes", () => {
    const { calls } = controlledWrites();
    writeSetting("k1", "1");
    writeSetting("k1", "2");
    expect(calls()).toEqual([["k1", "1"], ["k1", "2"]]);
  });

  it("sends the newest value again when an older write finishes last", async () => {
    const { calls, finish } = controlledWrites();
    writeSetting("k2", "1");
    writeSetting("k2", "2");
    finish[1]();
    await settle();
    finish[0]();
    await settle();
    expect(calls()).toEqual([["k2", "1"], ["k2", "2"], ["k2", "2"]]);
  });

  it("sends nothing more when writes finish in order", async () => {
    const { calls, finish } = controlledWrites();
    writeSetting("k3", "1");
    writeSetting("k3", "2");
    finish[0]();
    await settle();
    finish[1]();
    await settle();
    expect(calls()).toHaveLength(2);
  });
});
