import { expect, it, vi } from "vitest";
import { pageImmediate } from "./pageImmediate";

it("runs each callback once, after the current task, in the order given", async () => {
  const ran: string[] = [];
  pageImmediate(() => ran.push("first"));
  pageImmediate(() => ran.push("second"));
  expect(ran).toEqual([]);
  await vi.waitFor(() => expect(ran).toEqual(["first", "second"]));
  await new Promise((settled) => setTimeout(settled, 20));
  expect(ran).toEqual(["first", "second"]);
});
